/*
 * Builds the help window: a QTextBrowser below an Index button and a Back button. ShowTopic reads
 * a qrc: help file and checks that the anchor exists before it navigates. It remembers the file
 * URL for Index, and on failure it clears that URL and the history.
 */
#include "platform/help_viewer.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

bool HasAnchor(const QString& html, const QString& topic) {
    // The topic is escaped, so characters like '.' match as themselves. Only an anchor whose first
    // attribute is name, in double quotes, is found, as in <a name="context13">.
    const QRegularExpression anchor(
        QStringLiteral("<a\\s+name=\"%1\"").arg(QRegularExpression::escape(topic)),
        QRegularExpression::CaseInsensitiveOption);
    return anchor.match(html).hasMatch();
}

}  // namespace

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser) {
    setWindowTitle(QStringLiteral("Plavona Help"));
    resize(560, 480);
    auto* index = new QPushButton(QStringLiteral("&Index"));
    auto* back = new QPushButton(QStringLiteral("&Back"));
    back->setEnabled(false);
    // Index goes to the "index" anchor of the file last shown; after a failed ShowTopic the URL is
    // empty, so Index shows the missing-file note.
    connect(index, &QPushButton::clicked, this, [this] { ShowTopic(fileUrl_, "index"); });
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    // Back is enabled only while the browser has an earlier page in its history.
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    browser_->setOpenExternalLinks(false);
    // Esc closes the help as it closes any dialog of the program.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(index);
    buttons->addWidget(back);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);
}

bool HelpViewer::ShowTopic(const QString& fileUrl, const QString& topic) {
    const QUrl url(fileUrl);
    // Help comes only from the program's own resources, never from a path someone passes in.
    QFile file(":" + url.path());
    // "qrc:/help/x.html" is opened as ":/help/x.html", and only when the scheme is qrc.
    if (url.scheme() != QStringLiteral("qrc") || !file.open(QIODevice::ReadOnly)) {
        fileUrl_.clear();
        browser_->clearHistory();
        browser_->setHtml(QStringLiteral("<p>Cannot find the help file %1.</p>")
                              .arg(url.fileName().toHtmlEscaped()));
        return false;
    }
    const bool found = HasAnchor(QString::fromUtf8(file.readAll()), topic);
    QUrl target = url;
    // A missing topic still loads the file at its index, but ShowTopic returns false.
    target.setFragment(found ? topic : QStringLiteral("index"));
    fileUrl_ = fileUrl;
    browser_->setSource(target);
    return found;
}

QString HelpViewer::currentTopic() const {
    return browser_->source().fragment();
}
