#include "library/latin_form.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "library/utf8_text.h"
#include "library/windows1252.h"
#include "platform/core/utf8.h"

namespace {

// ICU's transliterators are costly to make and not safe to share between threads while they
// work: one set is used by one thread at a time (Lease below), and kept for the next.
class Transliterators {
  public:
    Transliterators()
        : toLatin_(Make("Any-Latin")), toAscii_(Make("Latin-ASCII")), title_(Make("Any-Title")) {}

    std::string Form(std::string_view utf8) {
        if (const auto found = made_.find(utf8); found != made_.end()) {
            return found->second;
        }
        std::string out = FormOf(utf8);
        if (made_.size() >= kTextsKept) {
            made_.clear();
        }
        made_.emplace(std::string(utf8), out);
        return out;
    }

    // The form with every run transliterated whole and nothing kept: what the shortcuts above
    // must agree with.
    std::string FormWhole(std::string_view utf8) {
        wordByWord_ = false;
        std::string out = FormOf(utf8);
        wordByWord_ = true;
        return out;
    }

  private:
    // A collection's texts repeat (an artist's name on each of their discs, a category, "Intro"),
    // and a text's form is the same each time: the forms last made are kept, up to a bound that
    // keeps the memory small.
    static constexpr std::size_t kTextsKept = 16384;
    static constexpr std::size_t kWordsKept = 16384;

    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };

    struct WordHash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view word) const {
            return std::hash<std::u16string_view>{}(word);
        }
    };

    std::string FormOf(std::string_view utf8) {
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString text = icu::UnicodeString::fromUTF8(
            icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
        const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
        if (U_SUCCESS(status)) {
            text = nfc->normalize(text, status);
        }
        std::string out;
        spaceOwed_ = false;
        icu::UnicodeString run;  // characters waiting to be transliterated
        bool runForeign = false;
        for (int32_t i = 0; i < text.length();) {
            const UChar32 c = text.char32At(i);
            i += U16_LENGTH(c);
            const bool hasByte = HasWindows1252Byte(static_cast<char32_t>(c));
            // Blanks, digits and signs go with the run they stand in, so that a foreign phrase is
            // transliterated whole.
            const bool neutral = hasByte && !u_isalpha(c);
            if (!neutral && runForeign == hasByte) {
                Flush(run, runForeign, out);
                runForeign = !hasByte;
            }
            run.append(c);
        }
        Flush(run, runForeign, out);
        return out;
    }

    static std::unique_ptr<icu::Transliterator> Make(const char* id) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(
            icu::Transliterator::createInstance(id, UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }

    void Flush(icu::UnicodeString& run, bool foreign, std::string& out) {
        if (foreign && wordByWord_ && IsCasedCyrillic(run)) {
            FormWordByWord(run);
        } else if (foreign) {
            bool cased = false;
            for (int32_t i = 0; i < run.length();) {
                const UChar32 c = run.char32At(i);
                i += U16_LENGTH(c);
                cased = cased || u_hasBinaryProperty(c, UCHAR_CASED);
            }
            if (toLatin_) {
                toLatin_->transliterate(run);
            }
            if (!cased && title_) {
                title_->transliterate(run);
            }
            // The accents a transliteration writes (pinyin's tones, Greek's stress) are its own
            // marks, not the text's: dropped all alike, so that "東京事変" reads "Dong Jing Shi
            // Bian" and not half with marks where Windows-1252 happens to have the letter.
            ToAscii(run);
        }
        for (int32_t i = 0; i < run.length();) {
            const UChar32 c = run.char32At(i);
            i += U16_LENGTH(c);
            Append(c, out);
        }
        run.remove();
    }

    // Whether `run` is only capital and small Cyrillic letters and ASCII characters. Cyrillic-Latin
    // maps each letter (or letter and its breve) on its own, with no look at its neighbours, and
    // Latin-ASCII looks back only from a mark to a letter: neither reaches across a blank, so such
    // a run's form is its words' forms between its blanks.
    static bool IsCasedCyrillic(const icu::UnicodeString& run) {
        for (int32_t i = 0; i < run.length(); ++i) {
            const char16_t c = run.charAt(i);
            if (c >= 0x80 && (c < 0x400 || c > 0x4FF || !u_hasBinaryProperty(c, UCHAR_CASED))) {
                return false;
            }
        }
        return true;
    }

    // A Russian collection's words repeat far more than its texts do (an "Альбом" on many discs, a
    // "Песня" on every song): each word is transliterated once, and its form kept.
    void FormWordByWord(icu::UnicodeString& run) {
        icu::UnicodeString out;
        const int32_t length = run.length();
        for (int32_t i = 0; i < length;) {
            if (run.charAt(i) == u' ') {
                out.append(run.charAt(i++));
                continue;
            }
            const int32_t start = i;
            while (i < length && run.charAt(i) != u' ') {
                ++i;
            }
            const std::u16string_view word(run.getBuffer() + start,
                                           static_cast<std::size_t>(i - start));
            if (std::all_of(word.begin(), word.end(), [](char16_t c) { return c < 0x80; })) {
                out.append(run, start, i - start);  // digits and signs, as ICU leaves them
                continue;
            }
            auto found = words_.find(word);
            if (found == words_.end()) {
                icu::UnicodeString form(run, start, i - start);
                if (toLatin_) {
                    toLatin_->transliterate(form);
                }
                ToAscii(form);
                if (words_.size() >= kWordsKept) {
                    words_.clear();
                }
                found = words_.emplace(std::u16string(word), std::move(form)).first;
            }
            out.append(found->second);
        }
        run = std::move(out);
    }

    // Latin-ASCII, given only the stretches of `text` it can change. It maps single characters
    // and drops the marks after a Latin letter or digit (between NFD and NFC), so an ASCII
    // character followed by another one or by the end has nothing to lose, nothing to compose
    // with and no mapping: cut out there, the rest reads as it would in the whole text. Most of
    // what Any-Latin writes is such characters, and Latin-ASCII costs microseconds a character.
    void ToAscii(icu::UnicodeString& text) {
        if (!toAscii_) {
            return;
        }
        const int32_t length = text.length();
        const auto leftAlone = [&text, length](int32_t i) {
            return text.charAt(i) < 0x80 && (i + 1 == length || text.charAt(i + 1) < 0x80);
        };
        icu::UnicodeString out;
        for (int32_t i = 0; i < length;) {
            if (leftAlone(i)) {
                out.append(text.charAt(i++));
                continue;
            }
            const int32_t start = i;
            while (i < length && !leftAlone(i)) {
                ++i;
            }
            icu::UnicodeString stretch(text, start, i - start);
            toAscii_->transliterate(stretch);
            out.append(stretch);
        }
        text = std::move(out);
    }

    void Append(UChar32 c, std::string& out) {
        // What a transliteration writes is nearly all ASCII: its own byte, with no conversion.
        if (c < 0x80) {
            if (spaceOwed_ && c != ' ') {
                out += ' ';
            }
            spaceOwed_ = false;
            out += static_cast<char>(c);
            return;
        }
        if (HasWindows1252Byte(static_cast<char32_t>(c))) {
            const std::string byte = Utf8ToWindows1252(ToUtf8(icu::UnicodeString(c)));
            if (spaceOwed_ && byte != " ") {
                out += ' ';
            }
            spaceOwed_ = false;
            out += byte;
            return;
        }
        const int8_t kind = u_charType(c);
        if (kind == U_NON_SPACING_MARK || kind == U_ENCLOSING_MARK || kind == U_FORMAT_CHAR ||
            kind == U_CONTROL_CHAR || kind == U_SURROGATE || kind == U_UNASSIGNED) {
            return;  // a joiner, a variation selector, a stray accent: nothing to read
        }
        if (u_ispunct(c) || u_isspace(c)) {
            // A sign between words ("・", "、") reads as the space it leaves.
            spaceOwed_ = !out.empty() && out.back() != ' ';
            return;
        }
        icu::UnicodeString ascii(c);
        if (toAscii_) {
            toAscii_->transliterate(ascii);
        }
        const std::string bytes = Utf8ToWindows1252(ToUtf8(ascii));
        if (ascii != icu::UnicodeString(c) && bytes.find('?') == std::string::npos) {
            if (spaceOwed_ && !bytes.empty() && bytes.front() != ' ') {
                out += ' ';
            }
            spaceOwed_ = false;
            out += bytes;
            return;
        }
        AppendName(c, out);
    }

    // "GUITAR" as "Guitar", set off by blanks from the letters beside it.
    void AppendName(UChar32 c, std::string& out) {
        char name[256];
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = u_charName(c, U_UNICODE_CHAR_NAME, name, sizeof name, &status);
        if (U_FAILURE(status) || length <= 0 || length >= static_cast<int32_t>(sizeof name)) {
            return;
        }
        if (!out.empty() && out.back() != ' ') {
            out += ' ';
        }
        bool wordStart = true;
        for (int32_t k = 0; k < length; ++k) {
            const char letter = name[k];
            const bool upper = letter >= 'A' && letter <= 'Z';
            out += upper && !wordStart ? static_cast<char>(letter - 'A' + 'a') : letter;
            wordStart = letter == ' ' || letter == '-';
        }
        spaceOwed_ = true;
    }

    static std::string ToUtf8(const icu::UnicodeString& text) {
        std::string utf8;
        text.toUTF8String(utf8);
        return utf8;
    }

    std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> made_;
    std::unordered_map<std::u16string, icu::UnicodeString, WordHash, std::equal_to<>> words_;
    bool wordByWord_ = true;
    bool spaceOwed_ = false;  // a name or a sign was written: a blank before the next word
    std::unique_ptr<icu::Transliterator> toLatin_;
    std::unique_ptr<icu::Transliterator> toAscii_;
    std::unique_ptr<icu::Transliterator> title_;
};

// The sets made so far that no thread is using. An import makes Latin forms on several threads at
// once, each with a set of its own; the sets outlive the threads, so that the next import does
// not make them again (and their kept forms stay).
class Idle {
  public:
    std::unique_ptr<Transliterators> Take() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (!idle_.empty()) {
                std::unique_ptr<Transliterators> set = std::move(idle_.back());
                idle_.pop_back();
                return set;
            }
        }
        return std::make_unique<Transliterators>();
    }
    void Give(std::unique_ptr<Transliterators> set) {
        const std::lock_guard<std::mutex> lock(mutex_);
        idle_.push_back(std::move(set));
    }

  private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<Transliterators>> idle_;
};

Idle& IdleSets() {
    static Idle idle;
    return idle;
}

// A set of this thread's own while it lives.
class Lease {
  public:
    Lease() : set_(IdleSets().Take()) {}
    ~Lease() { IdleSets().Give(std::move(set_)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Transliterators& operator*() { return *set_; }

  private:
    std::unique_ptr<Transliterators> set_;
};

// Whether well-formed `utf8` is its own form. Asked before any conversion, so that a text in
// another script is told at its first letter.
bool EveryCharacterHasAByte(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Decoded d = DecodeUtf8At(utf8, i);
        if (d.length == 0 || !HasWindows1252Byte(d.c)) {
            return false;
        }
        i += d.length;
    }
    return true;
}

std::string TrimTrailingBlanks(std::string text) {
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

}  // namespace

std::string LatinForm(std::string_view utf8) {
    if (IsAscii(utf8)) {
        return std::string(utf8);  // plain ASCII, the common case, needs no ICU
    }
    const std::string text = AsUtf8(utf8);
    if (EveryCharacterHasAByte(text)) {
        return Utf8ToWindows1252(text);
    }
    Lease set;
    return TrimTrailingBlanks((*set).Form(text));
}

std::string OneByteForm(std::string_view utf8, std::size_t width) {
    std::string form = LatinForm(utf8);
    if (form.size() > width) {
        form.resize(width);
    }
    return form;
}

std::string LatinFormOfWholeRuns(std::string_view utf8) {
    if (IsAscii(utf8)) {
        return std::string(utf8);
    }
    const std::string text = AsUtf8(utf8);
    if (EveryCharacterHasAByte(text)) {
        return Utf8ToWindows1252(text);
    }
    Lease set;
    return TrimTrailingBlanks((*set).FormWhole(text));
}
