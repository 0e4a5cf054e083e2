/*
 * Appends Vorbis comments to a finished FLAC file through libFLAC's metadata chain. It reads the
 * chain, finds the first VORBIS_COMMENT block or inserts an empty one, appends every given
 * field=value to it, and writes the chain back. The chain and iterator are held by unique_ptrs
 * with the deleters below, so every early return frees them. Failures come back as text in
 * `error`, taken from the chain's status wherever libFLAC sets one.
 */
#include "rip/flac_comments_update.h"

#include <FLAC/metadata.h>

#include <memory>

namespace {

struct ChainDeleter {
    void operator()(FLAC__Metadata_Chain* chain) const { FLAC__metadata_chain_delete(chain); }
};
struct IteratorDeleter {
    void operator()(FLAC__Metadata_Iterator* it) const { FLAC__metadata_iterator_delete(it); }
};

std::string ChainError(FLAC__Metadata_Chain* chain) {
    return FLAC__Metadata_ChainStatusString[FLAC__metadata_chain_status(chain)];
}

}  // namespace

bool AddFlacComments(const std::filesystem::path& path, const VorbisComments& comments,
                     std::string& error) {
    std::unique_ptr<FLAC__Metadata_Chain, ChainDeleter> chain(FLAC__metadata_chain_new());
    std::unique_ptr<FLAC__Metadata_Iterator, IteratorDeleter> it(FLAC__metadata_iterator_new());
    if (!chain || !it) {
        error = "out of memory";
        return false;
    }
    if (!FLAC__metadata_chain_read(chain.get(), path.c_str())) {
        error = ChainError(chain.get());
        return false;
    }
    // The iterator starts on STREAMINFO. The loop stops at the first comment block; when there is
    // none, it ends with the iterator on the last block.
    FLAC__metadata_iterator_init(it.get(), chain.get());
    FLAC__StreamMetadata* tags = nullptr;
    do {
        if (FLAC__metadata_iterator_get_block_type(it.get()) ==
            FLAC__METADATA_TYPE_VORBIS_COMMENT) {
            tags = FLAC__metadata_iterator_get_block(it.get());
            break;
        }
    } while (FLAC__metadata_iterator_next(it.get()));
    // The new block goes after the last block. Once inserted, the chain owns it, so it is freed
    // here only when the insertion itself failed.
    if (tags == nullptr) {
        tags = FLAC__metadata_object_new(FLAC__METADATA_TYPE_VORBIS_COMMENT);
        if (tags == nullptr || !FLAC__metadata_iterator_insert_block_after(it.get(), tags)) {
            if (tags != nullptr) {
                FLAC__metadata_object_delete(tags);
            }
            error = "out of memory";
            return false;
        }
    }
    // Existing comments are kept, so a field already present gets a second entry. With copy=false
    // the block takes over the entry's memory.
    for (const auto& [field, value] : comments) {
        FLAC__StreamMetadata_VorbisComment_Entry entry;
        if (!FLAC__metadata_object_vorbiscomment_entry_from_name_value_pair(&entry, field.c_str(),
                                                                            value.c_str()) ||
            !FLAC__metadata_object_vorbiscomment_append_comment(tags, entry, false)) {
            error = "the tag " + field + " cannot be written";
            return false;
        }
    }
    // Padding first: the head is rewritten in place when the tags still fit before the audio.
    if (!FLAC__metadata_chain_write(chain.get(), true, false)) {
        error = ChainError(chain.get());
        return false;
    }
    return true;
}
