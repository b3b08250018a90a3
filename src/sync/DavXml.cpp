/*
 * Turns the XML answers of a WebDAV server into plain structures. ParseMultistatus walks the
 * document once with a single QXmlStreamReader and hands it down to ReadResponse, ReadPropstat and
 * ReadProperty. Each of these starts on a start tag and has to leave the reader on the matching
 * end tag, or its caller would go on among the wrong siblings. They do not report broken XML
 * themselves: their loops simply end, and ParseMultistatus asks the reader for the error
 * afterwards.
 */
#include "sync/DavXml.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

namespace zuk::sync {

namespace {

// Compares the namespace URI and not the prefix, so "D:href" and "d:href" both match when their
// prefix is bound to "DAV:".
bool Is(const QXmlStreamReader& xml, const char* ns, const char* name) {
    return xml.namespaceUri() == QLatin1String(ns) && xml.name() == QLatin1String(name);
}

// The text of the current element and everything below it; the reader ends on its end tag.
QString ElementText(QXmlStreamReader& xml) {
    return xml.readElementText(QXmlStreamReader::IncludeChildElements);
}

// Reads one property element (the reader is on its start tag) up to its end tag.
DavProperty ReadProperty(QXmlStreamReader& xml) {
    DavProperty prop;
    prop.ns = xml.namespaceUri().toString();
    prop.name = xml.name().toString();
    // Counts the open elements, the property itself being 1: with one empty child it goes 1, 2, 1,
    // 0. Broken XML makes atEnd() true, which ends the loop early.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QString name =
                xml.namespaceUri().toString() + QLatin1Char(' ') + xml.name().toString();
            if (depth == 1) {
                prop.children << name;
            }
            prop.descendants << name;
            // ElementText consumes the href's end tag as well, so depth must not grow here: no end
            // tag would follow to lower it again.
            if (Is(xml, DavNs, "href")) {
                prop.hrefs << ElementText(xml).trimmed();
            } else {
                ++depth;
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (depth == 1) {
                prop.text += xml.text();
            }
            break;
        default:
            break;
        }
    }
    return prop;
}

// One DAV:propstat: its properties get the propstat's status.
void ReadPropstat(QXmlStreamReader& xml, DavEntry* entry) {
    // The status may stand after the properties in the document, so they are gathered first and
    // stamped when the whole propstat is read.
    std::vector<DavProperty> props;
    int status = 0;
    while (xml.readNextStartElement()) {
        if (Is(xml, DavNs, "prop")) {
            while (xml.readNextStartElement()) {
                props.push_back(ReadProperty(xml));
            }
        } else if (Is(xml, DavNs, "status")) {
            status = StatusOfLine(ElementText(xml));
        } else {
            xml.skipCurrentElement();
        }
    }
    for (DavProperty& p : props) {
        p.status = status;
        entry->properties.push_back(std::move(p));
    }
}

DavEntry ReadResponse(QXmlStreamReader& xml) {
    DavEntry entry;
    while (xml.readNextStartElement()) {
        if (Is(xml, DavNs, "href")) {
            // a response may name several hrefs with one status; the first one is kept
            const QString href = ElementText(xml).trimmed();
            if (entry.href.isEmpty()) {
                entry.href = href;
            }
        } else if (Is(xml, DavNs, "status")) {
            entry.status = StatusOfLine(ElementText(xml));
        } else if (Is(xml, DavNs, "propstat")) {
            ReadPropstat(xml, &entry);
        } else {
            xml.skipCurrentElement();
        }
    }
    return entry;
}

} // namespace

// The pointer leads into properties and holds only until that vector changes.
const DavProperty* DavEntry::Find(const char* ns, const char* name) const {
    for (const DavProperty& p : properties) {
        if (p.ns == QLatin1String(ns) && p.name == QLatin1String(name)) {
            return &p;
        }
    }
    return nullptr;
}

QString DavEntry::Text(const char* ns, const char* name) const {
    const DavProperty* p = Find(ns, name);
    return p && p->status >= 200 && p->status < 300 ? p->text : QString();
}

int StatusOfLine(const QString& line) {
    // "HTTP/1.1 200 OK": the second word
    const QStringList words = line.simplified().split(QLatin1Char(' '));
    if (words.size() < 2) {
        return 0;
    }
    bool ok = false;
    const int code = words.at(1).toInt(&ok);
    // "HTTP/1.1 404 Not Found" gives 404, while "HTTP/1.1 abc" and "HTTP/1.1 700" both give 0.
    return ok && code >= 100 && code <= 599 ? code : 0;
}

bool ParseMultistatus(const QByteArray& body, Multistatus* out, QString* error) {
    *out = Multistatus();
    QXmlStreamReader xml(body);
    // Malformed text is answered with the reader's own message; well-formed XML with another root
    // has no reader error and gets the fixed sentence.
    if (!xml.readNextStartElement() || !Is(xml, DavNs, "multistatus")) {
        *error =
            xml.hasError()
                ? xml.errorString()
                : QCoreApplication::translate("DavXml", "the answer is not a WebDAV multistatus");
        return false;
    }
    while (xml.readNextStartElement()) {
        if (Is(xml, DavNs, "response")) {
            out->entries.push_back(ReadResponse(xml));
        } else if (Is(xml, DavNs, "sync-token")) {
            out->syncToken = ElementText(xml).trimmed();
        } else {
            xml.skipCurrentElement();
        }
    }
    // readNextStartElement returns false at an end tag and on an error alike, so this check is
    // what tells a complete answer from one that was cut off. The entries read until then stay in
    // out.
    if (xml.hasError()) {
        *error = QCoreApplication::translate("DavXml", "%1 (line %2)")
                     .arg(xml.errorString())
                     .arg(xml.lineNumber());
        return false;
    }
    return true;
}

QStringList ErrorConditions(const QByteArray& body) {
    QStringList names;
    QXmlStreamReader xml(body);
    if (!xml.readNextStartElement() || !Is(xml, DavNs, "error")) {
        return names;
    }
    while (xml.readNextStartElement()) {
        names << xml.namespaceUri().toString() + QLatin1Char(' ') + xml.name().toString();
        xml.skipCurrentElement();
    }
    return names;
}

QByteArray XmlEscaped(const QString& text) {
    return text.toHtmlEscaped().toUtf8();
}

} // namespace zuk::sync
