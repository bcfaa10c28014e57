#pragma once
// Takes the place of the desktop for "file" URLs in window tests: what would be opened is kept.
// A test program that includes it lists this header among its sources, so that it is moc'ed.
#include <QList>
#include <QObject>
#include <QUrl>

namespace kestro::test {

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

} // namespace kestro::test
