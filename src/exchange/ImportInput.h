#pragma once

#include "exchange/ImportNotes.h"
#include "exchange/Records.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <functional>
#include <optional>

namespace zuk::exchange {

// The file an import reads, opened only when it is a regular file (not a folder, a device
// such as /dev/zero, a FIFO or a socket), and read in pieces of a fixed size.
class ImportFileReader {
public:
    static constexpr qsizetype PieceSize = 64 * 1024;

    ImportFileReader() = default;
    ~ImportFileReader();
    ImportFileReader(const ImportFileReader&) = delete;
    ImportFileReader& operator=(const ImportFileReader&) = delete;

    // False with the reason in *error: the file is missing, unreadable or not a regular file.
    bool Open(const QString& path, QString* error);
    // The next piece into *piece, empty at the end; false with the reason on a read error.
    bool Read(QByteArray* piece, QString* error);
    qint64 Size() const { return size_; }
    qint64 Position() const { return position_; }

private:
    int fd_ = -1;
    QString path_;
    qint64 size_ = 0;
    qint64 position_ = 0;
};

// A file's bytes on their way to a reader: a byte-order mark taken off, UTF-16 turned into
// UTF-8, NUL bytes left out (and counted, with their line, in the notes). Other bytes pass as
// they are; the readers take text that is not UTF-8 as Windows-1252, value by value.
class TextInput {
public:
    using Consumer = std::function<bool(QByteArrayView)>;
    TextInput(ImportNotes& notes, Consumer consumer)
        : notes_(notes), consumer_(std::move(consumer)) {}

    // False when the consumer stopped.
    bool Feed(QByteArrayView bytes);
    bool Finish();

private:
    bool Pass(QByteArrayView bytes);
    bool Detect(bool atEnd);

    ImportNotes& notes_;
    Consumer consumer_;
    QByteArray head_; // the first bytes, until the encoding is known
    bool detected_ = false;
    std::optional<QStringDecoder> utf16_;
    QByteArray scratch_;
    qint64 line_ = 1;
};

// All the records of a file's bytes, read at once by a Reader (VCardReader, CsvReader).
template <class Reader> ReadResult ReadWhole(const QByteArray& data) {
    ReadResult result;
    ResultSink sink(&result);
    Reader reader(sink);
    TextInput input(result.notes, [&reader](QByteArrayView bytes) { return reader.Feed(bytes); });
    input.Feed(data);
    input.Finish();
    reader.Finish();
    sink.Finish();
    return result;
}

// Text of a file's bytes: UTF-8 when they are UTF-8, else Windows-1252 (which holds Latin-1's
// letters).
QString DecodeText(QByteArrayView bytes);
// Whether bytes is valid UTF-8.
bool IsUtf8(QByteArrayView bytes);

} // namespace zuk::exchange
