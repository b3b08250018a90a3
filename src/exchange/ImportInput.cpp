/*
 * Brings the bytes of an import file to a reader in a form it can parse. ImportFileReader hands
 * out raw pieces of a regular file; TextInput takes pieces of bytes, holds back the first few
 * until Detect has judged the encoding, then sends the text through Pass to its consumer and
 * records NUL bytes in the ImportNotes it was given. Finish must follow the last Feed, or an input
 * shorter than four bytes would stay held back. DecodeText serves a later step, turning bytes that
 * may not be UTF-8 into a QString.
 */
#include "exchange/ImportInput.h"

#include <QCoreApplication>
#include <QFile>
#include <QUtf8StringView>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zuk::exchange {

namespace {

QString KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return QCoreApplication::translate("ImportInput", "a folder");
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return QCoreApplication::translate("ImportInput", "a device");
    }
    if (S_ISFIFO(mode)) {
        return QCoreApplication::translate("ImportInput", "a named pipe (FIFO)");
    }
    if (S_ISSOCK(mode)) {
        return QCoreApplication::translate("ImportInput", "a socket");
    }
    return QCoreApplication::translate("ImportInput", "not a regular file");
}

QString SystemError(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

// Windows-1252's characters for the bytes 0x80 to 0x9F (0 where it has none: Latin-1's).
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The line feeds in p[0..n), eight bytes at a time.
qint64 CountLines(const char* p, qsizetype n) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t feeds = ones * '\n';
    qint64 count = 0;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        // Copied rather than read through a cast pointer, since p + i need not be aligned for a
        // 64-bit load.
        std::memcpy(&word, p + i, 8);
        // A line feed gives 0x00 here; the formula below makes that 0x7F, inverted 0x80. An 'A'
        // (0x41) gives 0x4B, then 0x4B + 0x7F = 0xCA, filled up to 0xFF by the OR and inverted to
        // 0. One bit for each line feed is left to count.
        const std::uint64_t x = word ^ feeds; // a zero byte where a line feed was
        // the high bit of each byte that was zero (no carries across bytes: exact)
        const std::uint64_t zero =
            ~(((x & 0x7F7F7F7F7F7F7F7Full) + 0x7F7F7F7F7F7F7F7Full) | x | 0x7F7F7F7F7F7F7F7Full);
        count += __builtin_popcountll(zero);
    }
    for (; i < n; ++i) {
        count += p[i] == '\n';
    }
    return count;
}

} // namespace

ImportFileReader::~ImportFileReader() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool ImportFileReader::Open(const QString& path, QString* error) {
    path_ = path;
    const QByteArray name = QFile::encodeName(path);
    // Without blocking, so a FIFO with no writer is refused instead of waited for.
    fd_ = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) {
        *error = QStringLiteral("%1: %2").arg(path, SystemError(errno));
        return false;
    }
    struct stat st {};
    // The open descriptor is examined, not the path, so the file judged here is the one that Read
    // will read.
    if (::fstat(fd_, &st) != 0) {
        *error = QStringLiteral("%1: %2").arg(path, SystemError(errno));
        return false;
    }
    // On a refusal the descriptor stays in fd_, and the destructor closes it.
    if (!S_ISREG(st.st_mode)) {
        *error = QCoreApplication::translate(
                     "ImportInput", "%1 is %2, not a file of records: nothing was imported.")
                     .arg(path, KindOf(st.st_mode));
        return false;
    }
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0) {
        ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    }
    size_ = st.st_size;
    return true;
}

bool ImportFileReader::Read(QByteArray* piece, QString* error) {
    piece->resize(PieceSize);
    while (true) {
        const ssize_t n = ::read(fd_, piece->data(), static_cast<size_t>(PieceSize));
        // A signal arrived before any byte was read; that is no error, so the same read is tried
        // again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            *error = QCoreApplication::translate("ImportInput", "%1 could not be read: %2")
                         .arg(path_, SystemError(errno));
            piece->clear();
            return false;
        }
        // A read may bring less than PieceSize; the piece shrinks to what came, and to nothing at
        // the end of the file, which is how the caller learns of the end.
        piece->resize(n);
        position_ += n;
        return true;
    }
}

bool TextInput::Feed(QByteArrayView bytes) {
    if (!detected_) {
        head_.append(bytes.data(), bytes.size());
        // Four bytes are needed to recognise UTF-16 without a mark. Until then true only means
        // that no consumer has asked to stop, not that something was passed on.
        return head_.size() < 4 || Detect(false);
    }
    // The decoder keeps its state between calls, so a piece may end in the middle of a UTF-16
    // character.
    if (utf16_) {
        const QString text = utf16_->decode(bytes);
        return Pass(text.toUtf8());
    }
    return Pass(bytes);
}

bool TextInput::Finish() {
    if (!detected_ && !Detect(true)) {
        return false;
    }
    if (utf16_) {
        const QString rest = utf16_->decode(QByteArrayView());
        if (utf16_->hasError() || !rest.isEmpty()) {
            return Pass(rest.toUtf8());
        }
    }
    return true;
}

bool TextInput::Detect(bool atEnd) {
    // Set before the Feed at the end, which would otherwise put the same bytes back into head_ and
    // call Detect again without end.
    detected_ = true;
    QByteArray head = std::move(head_);
    head_ = QByteArray();
    const auto b = [&head](qsizetype i) {
        // 0x100 equals no byte value, so a mark is not found in bytes past the end of a short
        // head.
        return i < head.size() ? static_cast<unsigned char>(head.at(i)) : 0x100u;
    };
    if (b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF) {
        head.remove(0, 3);
    } else if (b(0) == 0xFF && b(1) == 0xFE) {
        utf16_.emplace(QStringConverter::Utf16LE);
        head.remove(0, 2);
    } else if (b(0) == 0xFE && b(1) == 0xFF) {
        utf16_.emplace(QStringConverter::Utf16BE);
        head.remove(0, 2);
    } else if (head.size() >= 4 && b(0) != 0 && b(1) == 0 && b(2) != 0 && b(3) == 0) {
        utf16_.emplace(QStringConverter::Utf16LE); // text without a mark, as "B\0E\0"
    } else if (head.size() >= 4 && b(0) == 0 && b(1) != 0 && b(2) == 0 && b(3) != 0) {
        utf16_.emplace(QStringConverter::Utf16BE);
    }
    (void)atEnd;
    return Feed(head);
}

bool TextInput::Pass(QByteArrayView bytes) {
    const char* p = bytes.data();
    const qsizetype n = bytes.size();
    const void* nul = n > 0 ? std::memchr(p, 0, static_cast<size_t>(n)) : nullptr;
    if (!nul) {
        // The line number only serves to name the first NUL byte, so counting stops mattering once
        // one has been noted.
        if (notes_.Nuls() == 0) {
            line_ += CountLines(p, n);
        }
        return n == 0 || consumer_(bytes);
    }
    // At least one NUL: the other bytes are copied one by one, which keeps line_ exact at the
    // moment each NUL is noted.
    scratch_.clear();
    scratch_.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == '\0') {
            notes_.Nul(line_);
            continue;
        }
        if (p[i] == '\n') {
            ++line_;
        }
        scratch_.append(p[i]);
    }
    // A piece made only of NUL bytes leaves nothing to hand over, and reading goes on.
    return scratch_.isEmpty() || consumer_(scratch_);
}

bool IsUtf8(QByteArrayView bytes) {
    return QUtf8StringView(bytes.data(), bytes.size()).isValidUtf8();
}

QString DecodeText(QByteArrayView bytes) {
    const qsizetype n = bytes.size();
    QString text(n, Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x80) {
            // Everything before i is ASCII and thus valid UTF-8, so the rest decides for the whole
            // text. This check runs once at most, at the first byte of 0x80 or more, as both
            // outcomes return.
            if (IsUtf8(bytes.sliced(i))) {
                text.truncate(i);
                text += QString::fromUtf8(bytes.sliced(i));
                return text;
            }
            for (qsizetype j = i; j < n; ++j) {
                const auto d = static_cast<unsigned char>(bytes[j]);
                // For example 0x80 becomes U+20AC from the table, 0x81 has no entry there and
                // stays U+0081, and 0xE9 lies above the table and stays U+00E9.
                const char16_t high = d >= 0x80 && d < 0xA0 ? Cp1252High[d - 0x80] : 0;
                out[j] = high ? high : d;
            }
            return text;
        }
        out[i] = c;
    }
    return text;
}

} // namespace zuk::exchange
