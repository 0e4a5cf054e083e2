#pragma once
// The window that shows Plavona's help: one HTML help file with a topic per context number,
// an index and a topic on using help, with Index and Back buttons; Esc closes it.
#include <QString>
#include <QWidget>

class QTextBrowser;

class HelpViewer : public QWidget {
    Q_OBJECT

  public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Shows the topic with the anchor `topic` ("index", "context13", ...) of the help file at
    // `fileUrl` (a qrc: URL). False when the file or the topic is missing: a missing topic shows
    // the index, a missing file a note naming it.
    bool ShowTopic(const QString& fileUrl, const QString& topic);

    QTextBrowser* browser() const { return browser_; }
    QString currentTopic() const;

  private:
    QTextBrowser* browser_;
    QString fileUrl_;
};
