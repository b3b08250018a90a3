#pragma once

#include <QByteArray>
#include <QStringView>
#include <cstring>
#include <string_view>

namespace zuk::exchange {

// A file's bytes being written: appends without a call into Qt unless the buffer grows.
class Utf8Sink {
public:
    explicit Utf8Sink(qsizetype reserve) {
        buf_.resize(qMax<qsizetype>(reserve, 4096));
        base_ = buf_.data();
    }

    // Where up to n bytes may be written; Commit(end) keeps them.
    char* Space(qsizetype n) {
        if (len_ + n > buf_.size()) {
            buf_.resize(qMax(buf_.size() * 2, len_ + n));
            base_ = buf_.data();
        }
        return base_ + len_;
    }
    void Commit(const char* end) { len_ = end - base_; }

    void Ascii(std::string_view text) {
        const auto n = static_cast<qsizetype>(text.size());
        std::memcpy(Space(n), text.data(), text.size());
        len_ += n;
    }
    void Byte(char c) {
        *Space(1) = c;
        ++len_;
    }
    void Number(long long n) {
        char digits[24];
        char* end = digits + sizeof digits;
        char* p = end;
        const bool negative = n < 0;
        unsigned long long v = negative ? 0ull - static_cast<unsigned long long>(n)
                                        : static_cast<unsigned long long>(n);
        do {
            *--p = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v != 0);
        if (negative) {
            *--p = '-';
        }
        Ascii(std::string_view(p, static_cast<size_t>(end - p)));
    }

    // Appends text as UTF-8, each byte through put(p, byte), which writes at most two bytes
    // at p and returns the end. ASCII goes straight from the UTF-16 units; from the first
    // other character on, the rest of the text goes through Qt's encoder.
    template <class Put> void Utf8(QStringView text, Put put) {
        const char16_t* u = text.utf16();
        const qsizetype n = text.size();
        char* p = Space(2 * n);
        for (qsizetype i = 0; i < n; ++i) {
            if (u[i] >= 0x80) {
                Commit(p);
                const QByteArray rest = text.mid(i).toUtf8();
                p = Space(2 * rest.size());
                for (const char c : rest) {
                    p = put(p, c);
                }
                break;
            }
            p = put(p, static_cast<char>(u[i]));
        }
        Commit(p);
    }
    void Utf8(QStringView text) {
        Utf8(text, [](char* p, char c) {
            *p = c;
            return p + 1;
        });
    }

    qsizetype Size() const { return len_; }
    const char* Data() const { return base_; }
    void Truncate(qsizetype size) { len_ = size; }

    // The bytes written; the sink is empty afterwards.
    QByteArray Take() {
        buf_.resize(len_);
        QByteArray out = std::move(buf_);
        buf_ = QByteArray();
        base_ = nullptr;
        len_ = 0;
        return out;
    }

private:
    QByteArray buf_;
    char* base_ = nullptr;
    qsizetype len_ = 0;
};

} // namespace zuk::exchange
