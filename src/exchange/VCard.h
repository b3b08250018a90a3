#pragma once

#include "exchange/Records.h"
#include "exchange/Utf8Out.h"

#include <QByteArray>
#include <memory>
#include <string_view>

namespace zuk::exchange {

// Reads vCard 2.1, 3.0 and 4.0 cards a piece at a time and hands each record to the sink as
// its card ends: persons, businesses (KIND:org, or ORG without a person name) and dependents
// written by WriteVCards (each names its person's UID). Properties with no place in the book
// are counted in the notes; a nested card is noted and left out. Values are not cut to the
// entry limits here.
class VCardReader : public RecordReader {
public:
    explicit VCardReader(RecordSink& sink);
    ~VCardReader() override;
    VCardReader(const VCardReader&) = delete;
    VCardReader& operator=(const VCardReader&) = delete;

    bool Feed(QByteArrayView bytes) override;
    bool Finish() override;
    int Records() const override;
    // The physical lines read.
    qint64 Line() const override;

private:
    struct State;
    std::unique_ptr<State> d_;
};

// The whole of a vCard file's bytes, read at once (for tests and small files).
ReadResult ReadVCards(const QByteArray& data);

// Writes vCard 3.0: one card per person, business and dependent, each with its UID; a
// dependent's card names its person's UID.
QByteArray WriteVCards(const AddressBook& book);

// The same cards written a record at a time: each person's card with its dependents' cards
// after it, then the businesses'.
class VCardWriter {
public:
    explicit VCardWriter(qsizetype reserve);
    void Person(const PersonRecord& person);
    void Business(const BusinessRecord& business);
    Utf8Sink& Out() { return out_; }

private:
    // A UID line: the record's UID, or one numbered in the file for a record without.
    void Uid(std::string_view name, const QString& uid, std::string_view kind, int number,
             int dependent);

    Utf8Sink out_;
    int personNumber_ = 0;
    int businessNumber_ = 0;
};

} // namespace zuk::exchange
