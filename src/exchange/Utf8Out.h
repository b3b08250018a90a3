#pragma once

#include <QByteArray>
#include <QStringView>
#include <string_view>

namespace zuk::exchange {

// Appends text to out as UTF-8, each byte through put(p, byte), which writes at most two
// bytes at p and returns the end. ASCII goes straight from the UTF-16 units; from the first
// other character on, the rest of the text goes through Qt's encoder.
template <class Put> void AppendUtf8(QByteArray& out, QStringView text, Put put) {
    if (text.isEmpty()) {
        return;
    }
    qsizetype size = out.size();
    out.resize(size + 2 * text.size());
    char* p = out.data() + size;
    const char16_t* u = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (u[i] >= 0x80) {
            const QByteArray rest = text.mid(i).toUtf8();
            size = p - out.constData();
            out.resize(size + 2 * rest.size());
            p = out.data() + size;
            for (const char c : rest) {
                p = put(p, c);
            }
            break;
        }
        p = put(p, static_cast<char>(u[i]));
    }
    out.resize(p - out.constData());
}

inline char* PutByte(char* p, char c) {
    *p = c;
    return p + 1;
}

inline void AppendUtf8(QByteArray& out, QStringView text) {
    AppendUtf8(out, text, PutByte);
}

inline void AppendAscii(QByteArray& out, std::string_view text) {
    out.append(text.data(), static_cast<qsizetype>(text.size()));
}

inline void AppendNumber(QByteArray& out, long long n) {
    char digits[24];
    char* end = digits + sizeof digits;
    char* p = end;
    const bool negative = n < 0;
    unsigned long long v =
        negative ? 0ull - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    do {
        *--p = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (negative) {
        *--p = '-';
    }
    out.append(p, end - p);
}

} // namespace zuk::exchange
