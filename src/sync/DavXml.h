#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace zuk::sync {

inline constexpr const char* DavNs = "DAV:";
inline constexpr const char* CardDavNs = "urn:ietf:params:xml:ns:carddav";
inline constexpr const char* CalServerNs = "http://calendarserver.org/ns/";

// One property of a response as found in a multistatus answer.
struct DavProperty {
    QString ns, name;
    int status = 0;          // of the propstat that held it
    QString text;            // its text content, child elements' text left out
    QStringList hrefs;       // the DAV:href elements inside it
    QStringList children;    // the child elements' names as "namespace name"
    QStringList descendants; // every element's name below it, the same way
};

// One DAV:response of a multistatus answer.
struct DavEntry {
    QString href;   // as the server wrote it
    int status = 0; // the response's own status, 0 when it has propstats instead
    std::vector<DavProperty> properties;

    const DavProperty* Find(const char* ns, const char* name) const;
    // The property's text when it was found with a 2xx status, else empty.
    QString Text(const char* ns, const char* name) const;
};

struct Multistatus {
    std::vector<DavEntry> entries;
    QString syncToken; // DAV:sync-token of a sync-collection answer
};

// Reads a 207 answer. False with the reason when the text is not a DAV:multistatus.
bool ParseMultistatus(const QByteArray& body, Multistatus* out, QString* error);

// The status code of an HTTP status line ("HTTP/1.1 404 Not Found"), or 0.
int StatusOfLine(const QString& line);

// The names of the precondition elements in a DAV:error body ("DAV: valid-sync-token").
QStringList ErrorConditions(const QByteArray& body);

// Text escaped for an XML element's content.
QByteArray XmlEscaped(const QString& text);

} // namespace zuk::sync
