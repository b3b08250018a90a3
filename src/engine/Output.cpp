/*
 * Writes reports as PDF files into a folder and hands finished files to a CUPS print queue.
 * PdfFile::Open creates a temporary file and stacks a painter on a PDF writer on a FileSink; the
 * caller draws through Painter and NewPage, and Finish syncs the file and gives it its final name
 * without replacing another. Write errors are kept in the sink, where Failed and FailureText find
 * them, and Discard removes whatever was not finished. The printer functions share one table of
 * CUPS calls, loaded on first use, and look the destination up afresh each time. The report
 * numbers and the write function are shared by the whole program and have no lock.
 */
#include "engine/Output.h"

#include "data/WriteFailure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cups/cups.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

namespace zuk::engine {

namespace {

WriteFunction writeFunction = nullptr;

// A replacement must behave as write does: return the bytes taken, which may be fewer than asked,
// or a negative value with errno set.
long WriteSome(int fd, const void* data, unsigned long size) {
    return writeFunction ? writeFunction(fd, data, size) : long(::write(fd, data, size));
}

// The numbers of the folders' report files: the last one given out in this run.
QHash<QString, int>& LastNumbers() {
    static QHash<QString, int> numbers;
    return numbers;
}

// Finds the highest report number in a folder, reading the folder only the first time. With
// report-0007.pdf and report-0012.pdf it gives 12, so gaps are not filled; an empty folder gives
// 0. Files that appear later are not seen here: Finish meets them as existing names and counts on.
int LastReportNumber(const QString& folder) {
    auto& numbers = LastNumbers();
    const auto known = numbers.constFind(folder);
    // The key is the folder's text as given, so two spellings of one folder are counted apart.
    if (known != numbers.constEnd()) {
        return *known;
    }
    // The file filter also lets through names such as report-final.pdf; this takes only four or
    // more digits, the form ReportName produces.
    static const QRegularExpression pattern(QStringLiteral("^report-(\\d{4,})\\.pdf$"));
    int last = 0;
    for (const QString& name :
         QDir(folder).entryList({QStringLiteral("report-*.pdf")}, QDir::Files)) {
        const auto m = pattern.match(name);
        if (m.hasMatch()) {
            // A number too large for an int converts to 0 and so has no effect on the maximum.
            last = qMax(last, m.captured(1).toInt());
        }
    }
    numbers.insert(folder, last);
    return last;
}

// Pads to four digits but does not cut longer numbers: 7 gives report-0007.pdf, 12345 gives
// report-12345.pdf.
QString ReportName(int number) {
    return QStringLiteral("report-%1.pdf").arg(number, 4, 10, QLatin1Char('0'));
}

// Gives `from` the name `to` unless `to` exists; errno EEXIST when it does.
bool RenameNoReplace(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // Only these two errors mean that the flag is not supported. The others go back to the caller
    // in errno, EEXIST among them, which Finish takes as a sign to try the next number.
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // A file system without the flag: a hard link fails on an existing name just the same.
    if (::link(from.constData(), to.constData()) != 0) {
        return false;
    }
    ::unlink(from.constData());
    return true;
}

// Syncing a file secures its contents, but its new name is an entry in the folder, which needs a
// sync of its own to survive a crash. A failure is ignored, since the report is already in place.
void SyncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void SetWriteFunctionForTests(WriteFunction write) {
    writeFunction = write;
}

// The file under the PDF writer: buffered writes to a descriptor that keep the first failure.
// While it is open, a write past the file-size limit fails with EFBIG instead of ending the
// program with SIGXFSZ.
class FileSink : public QIODevice {
public:
    // Takes over the descriptor, which the sink closes. The signal's handling belongs to the whole
    // process, so the earlier setting is kept in `before_` for the destructor to restore.
    explicit FileSink(int fd) : fd_(fd) {
        QIODevice::open(QIODevice::WriteOnly);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ignoring_ = ::sigaction(SIGXFSZ, &ignore, &before_) == 0;
    }
    // Closes without flushing: bytes still in the buffer are dropped. Only SyncAndClose completes
    // a file, and it leaves `fd_` at -1 so that nothing is closed twice.
    ~FileSink() override {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        if (ignoring_) {
            ::sigaction(SIGXFSZ, &before_, nullptr);
        }
    }
    bool isSequential() const override { return true; }
    int Error() const { return err_; }

    // Writes until the buffer is empty, since one write may take only part of it: if 200000 of
    // 262144 bytes are taken, the next round offers the other 62144.
    bool Flush() {
        const char* data = buffer_.constData();
        qsizetype left = buffer_.size();
        while (left > 0 && err_ == 0) {
            const long n = WriteSome(fd_, data, static_cast<unsigned long>(left));
            // Interrupted by a signal before anything was written, so the same bytes are offered
            // again.
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                // A write that takes nothing without an error would repeat forever, so it counts
                // as a full disk.
                err_ = n < 0 ? errno : ENOSPC;
                break;
            }
            data += n;
            left -= n;
        }
        // After a failure the rest is dropped too. `err_` stays set and stops later writes, so the
        // file never continues after a gap.
        buffer_.clear();
        return err_ == 0;
    }

    // Everything on the disk and the descriptor closed.
    bool SyncAndClose() {
        bool ok = Flush();
        // EINVAL means that the descriptor cannot be synced at all, which is not a loss of data.
        if (ok && ::fsync(fd_) != 0 && errno != EINVAL) {
            err_ = errno;
            ok = false;
        }
        // Cleared before the close, because the descriptor must not be closed again even when
        // close reports an error.
        const int fd = fd_;
        fd_ = -1;
        // Some file systems report a failed write only at close. An earlier error is kept, being
        // the first cause.
        if (::close(fd) != 0 && ok) {
            err_ = errno;
            ok = false;
        }
        return ok;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Reports the data as written once it is in the buffer, so a disk error shows only at a later
    // flush, made when 262144 bytes have gathered or at the end.
    qint64 writeData(const char* data, qint64 size) override {
        if (err_ != 0) {
            return -1;
        }
        buffer_.append(data, size);
        if (buffer_.size() >= (1 << 18) && !Flush()) {
            return -1;
        }
        return size;
    }

private:
    int fd_;
    int err_ = 0;
    QByteArray buffer_;
    struct sigaction before_ {};
    bool ignoring_ = false;
};

PdfFile::PdfFile() = default;

// Removes a report that was not finished. After a successful Finish the temporary name is empty
// and the finished file stays.
PdfFile::~PdfFile() {
    Discard();
}

bool PdfFile::Open(const QString& folder, const QString& title, QPageSize::PageSizeId paper,
                   QString* error) {
    folder_ = folder;
    // The temporary file lies in the target folder because a rename cannot cross file systems. Its
    // name does not match the pattern for report numbers.
    QByteArray name =
        QFile::encodeName(QDir(folder).filePath(QStringLiteral(".report-XXXXXX.part")));
    // The 5 is the length of ".part", the ending that follows the six replaced letters.
    const int fd = ::mkostemps(name.data(), 5, O_CLOEXEC);
    if (fd < 0) {
        *error = WriteFailureText(errno,
                                  QDir(folder).filePath(ReportName(LastReportNumber(folder) + 1)));
        return false;
    }
    // The file is created readable by its owner alone, so it is given the permissions of an
    // ordinary new file. The mask can be read only by setting it, hence the second call; with a
    // mask of 022 the file gets 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    temporary_ = QFile::decodeName(name);
    // The writer uses the sink and the painter uses the writer, so they are made in this order and
    // must be taken down in reverse.
    sink_ = std::make_unique<FileSink>(fd);
    writer_ = std::make_unique<QPdfWriter>(sink_.get());
    writer_->setResolution(Resolution);
    writer_->setPageSize(QPageSize(paper));
    // Without margins, drawing starts at the paper's own corner.
    writer_->setPageMargins(QMarginsF(0, 0, 0, 0));
    writer_->setCreator(QStringLiteral("Quorvane Address Manager"));
    writer_->setTitle(title);
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(writer_.get())) {
        *error = FailureText();
        // Comes after the error text, which reads the error from the sink that this destroys.
        Discard();
        return false;
    }
    return true;
}

QPainter& PdfFile::Painter() {
    return *painter_;
}

// Returns false once a write has failed, so a long report can stop at the next page.
bool PdfFile::NewPage() {
    return writer_ && writer_->newPage() && !Failed();
}

// Also true when there is no sink, before Open and after Finish. False does not yet mean that all
// is on the disk, as some data may still be buffered.
bool PdfFile::Failed() const {
    return !sink_ || sink_->Error() != 0;
}

// Names the next numbered report instead of the temporary file. EIO stands in when the sink holds
// no error, as when the painter could not begin.
QString PdfFile::FailureText() const {
    const QString file = QDir(folder_).filePath(ReportName(LastReportNumber(folder_) + 1));
    const int err = sink_ && sink_->Error() != 0 ? sink_->Error() : EIO;
    return WriteFailureText(err, file);
}

// On success `path` holds the final name; on failure `error` is set and the temporary file is
// removed. A given `name` must be free, while without one the next free number is used.
bool PdfFile::Finish(QString* path, QString* error, const QString& name) {
    if (!painter_) {
        *error = QCoreApplication::translate("Output", "The report was not started.");
        return false;
    }
    // Ending the painter makes the writer put out the rest of the PDF, so it has to happen before
    // the sink is flushed and closed.
    const bool ended = painter_->end();
    painter_.reset();
    writer_.reset();
    // The sink is kept beyond this line because FailureText asks it for the cause.
    const bool written = ended && !Failed() && sink_->SyncAndClose();
    if (!written) {
        *error = FailureText();
        Discard();
        return false;
    }
    sink_.reset();
    const QByteArray from = QFile::encodeName(temporary_);
    QString target;
    if (!name.isEmpty()) {
        target = QDir(folder_).filePath(name);
        if (!RenameNoReplace(from, QFile::encodeName(target))) {
            *error = WriteFailureText(errno, target);
            // The text is made first, since the calls in Discard can change errno.
            Discard();
            return false;
        }
    } else {
        int number = LastReportNumber(folder_);
        // Goes on past names taken since the folder was read: with 12 as the last number and
        // report-0013.pdf already there, the report becomes report-0014.pdf.
        for (;;) {
            target = QDir(folder_).filePath(ReportName(++number));
            if (RenameNoReplace(from, QFile::encodeName(target))) {
                break;
            }
            if (errno != EEXIST) {
                *error = WriteFailureText(errno, target);
                Discard();
                return false;
            }
        }
        // Stored only once the file has its name, so a failed attempt uses up no number.
        LastNumbers().insert(folder_, number);
    }
    // The temporary name no longer exists; clearing it keeps Discard from trying to remove it.
    temporary_.clear();
    SyncFolder(folder_);
    *path = target;
    return true;
}

// Can be called in any state and more than once. The painter ends while its writer and sink still
// exist, and the file is removed after the sink has closed it.
void PdfFile::Discard() {
    if (painter_ && painter_->isActive()) {
        painter_->end();
    }
    painter_.reset();
    writer_.reset();
    sink_.reset();
    if (!temporary_.isEmpty()) {
        ::unlink(QFile::encodeName(temporary_).constData());
        temporary_.clear();
    }
}

namespace {

// The print queue's library, loaded when a report first goes to a printer: a program that
// prints to PDF files, or only shows its screens, does not load it and what it needs.
struct CupsCalls {
    // Taking the types with decltype gives each pointer its signature from the CUPS header without
    // linking to the library.
    decltype(&cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
    decltype(&cupsAddOption) addOption = nullptr;
    decltype(&cupsFreeOptions) freeOptions = nullptr;
    decltype(&cupsPrintFile2) printFile = nullptr;
    decltype(&cupsLastErrorString) lastErrorString = nullptr;
    decltype(&cupsCopyDestInfo) copyDestInfo = nullptr;
    decltype(&cupsFreeDestInfo) freeDestInfo = nullptr;
    decltype(&cupsCheckDestSupported) checkDestSupported = nullptr;
    decltype(&cupsGetDestMediaByName) getDestMediaByName = nullptr;
    bool loaded = false;
};

// Runs the loading once and keeps the result, failure included: CUPS installed while the program
// runs is found only after a restart. The library is never closed, as the pointers are used until
// the end.
const CupsCalls& Cups() {
    static const CupsCalls calls = [] {
        CupsCalls c;
        void* library = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            return c;
        }
        auto symbol = [library](auto& call, const char* name) {
            call =
                reinterpret_cast<std::remove_reference_t<decltype(call)>>(::dlsym(library, name));
            return call != nullptr;
        };
        // Stops at the first function that is missing. `loaded` is then false and some pointers
        // are null, so it must be checked before any call.
        c.loaded = symbol(c.getNamedDest, "cupsGetNamedDest") &&
                   symbol(c.freeDests, "cupsFreeDests") && symbol(c.addOption, "cupsAddOption") &&
                   symbol(c.freeOptions, "cupsFreeOptions") &&
                   symbol(c.printFile, "cupsPrintFile2") &&
                   symbol(c.lastErrorString, "cupsLastErrorString") &&
                   symbol(c.copyDestInfo, "cupsCopyDestInfo") &&
                   symbol(c.freeDestInfo, "cupsFreeDestInfo") &&
                   symbol(c.checkDestSupported, "cupsCheckDestSupported") &&
                   symbol(c.getDestMediaByName, "cupsGetDestMediaByName");
        return c;
    }();
    return calls;
}

QString NoCups() {
    return QCoreApplication::translate("Output",
                                       "Printing needs CUPS, the system's printing service, which "
                                       "is not installed (Debian: libcups2). Have reports printed "
                                       "into a folder as PDF files instead.");
}

// The printer's queue name and instance ("name/instance"); an empty name is the default.
cups_dest_t* FindDestination(const QString& printer) {
    // "office/draft" gives the queue "office" and the instance "draft". The caller must have
    // checked `loaded`, and frees the result with freeDests; it is null when there is no such
    // printer.
    const QByteArray full = printer.toUtf8();
    const int slash = full.indexOf('/');
    const QByteArray name = slash < 0 ? full : full.left(slash);
    const QByteArray instance = slash < 0 ? QByteArray() : full.mid(slash + 1);
    return Cups().getNamedDest(CUPS_HTTP_DEFAULT, name.isEmpty() ? nullptr : name.constData(),
                               instance.isEmpty() ? nullptr : instance.constData());
}

QString NoPrinterText(const QString& printer) {
    return printer.isEmpty()
               ? QCoreApplication::translate("Output",
                                             "No printer is set up on this computer. Set one up "
                                             "in the system's printer settings, or have reports "
                                             "printed into a folder as PDF files.")
               : QCoreApplication::translate("Output", "The printer '%1' is not available.")
                     .arg(printer);
}

// The options a destination offers, for the checks below; none when it has none to give.
struct DestInfo {
    // Both pointers stay null when CUPS or the printer is missing, and Supports then answers
    // false.
    cups_dest_t* dest = nullptr;
    cups_dinfo_t* info = nullptr;
    explicit DestInfo(const QString& printer) {
        if (Cups().loaded && (dest = FindDestination(printer)) != nullptr) {
            info = Cups().copyDestInfo(CUPS_HTTP_DEFAULT, dest);
        }
    }
    ~DestInfo() {
        // The information goes before the destination it was made from.
        if (info) {
            Cups().freeDestInfo(info);
        }
        if (dest) {
            Cups().freeDests(1, dest);
        }
    }
    // A copy would free the same pointers twice.
    DestInfo(const DestInfo&) = delete;
    DestInfo& operator=(const DestInfo&) = delete;
    bool Supports(const char* option, const char* value) const {
        return info && Cups().checkDestSupported(CUPS_HTTP_DEFAULT, dest, info, option, value) != 0;
    }
};

// Every paper but A4 is sent as Letter. PrinterBorder and SubmitToPrinter share this, so the
// border asked for belongs to the paper printed on.
const char* MediaName(QPageSize::PageSizeId paper) {
    return paper == QPageSize::A4 ? "iso_a4_210x297mm" : "na_letter_8.5x11in";
}

} // namespace

// Prefers the long edge when the printer offers both. A printer that cannot be asked counts as
// one-sided.
TwoSided PrinterTwoSided(const QString& printer) {
    const DestInfo dest(printer);
    if (dest.Supports(CUPS_SIDES, CUPS_SIDES_TWO_SIDED_PORTRAIT)) {
        return TwoSided::LongEdge;
    }
    if (dest.Supports(CUPS_SIDES, CUPS_SIDES_TWO_SIDED_LANDSCAPE)) {
        return TwoSided::ShortEdge;
    }
    return TwoSided::No;
}

QMargins PrinterBorder(const QString& printer, QPageSize::PageSizeId paper) {
    const DestInfo dest(printer);
    cups_size_t size{};
    // Without an answer from the printer the border is zero on all sides.
    if (!dest.info ||
        !Cups().getDestMediaByName(CUPS_HTTP_DEFAULT, dest.dest, dest.info, MediaName(paper),
                                   CUPS_MEDIA_FLAGS_DEFAULT, &size)) {
        return {};
    }
    // Hundredths of a millimetre, 2540 to the inch.
    auto twips = [](int hundredths) { return qMax(0, qRound(hundredths * 1440.0 / 2540.0)); };
    // A border of 635 hundredths, 6.35 mm, becomes 360 twips, a quarter of an inch.
    return QMargins(twips(size.left), twips(size.top), twips(size.right), twips(size.bottom));
}

// Checks only that the queue can be found, not that the printer is switched on or accepts jobs.
bool PrinterAvailable(const QString& printer, QString* error) {
    if (!Cups().loaded) {
        *error = NoCups();
        return false;
    }
    cups_dest_t* dest = FindDestination(printer);
    if (!dest) {
        *error = NoPrinterText(printer);
        return false;
    }
    Cups().freeDests(1, dest);
    return true;
}

// Success means that the queue took the job and gave it a number, not that it has been printed.
bool SubmitToPrinter(const PrinterJob& job, const QString& file, int* jobId, QString* error) {
    const CupsCalls& cups = Cups();
    if (!cups.loaded) {
        *error = NoCups();
        return false;
    }
    cups_dest_t* dest = FindDestination(job.printer);
    if (!dest) {
        *error = NoPrinterText(job.printer);
        return false;
    }
    int count = 0;
    cups_option_t* options = nullptr;
    // The printer's own defaults first, as the lp command takes them.
    for (int i = 0; i < dest->num_options; ++i) {
        // Adding an option again replaces its value, so the settings below override these
        // defaults. The array may move as it grows, so `options` and `count` have to be carried
        // from call to call.
        count = cups.addOption(dest->options[i].name, dest->options[i].value, count, &options);
    }
    count = cups.addOption("media", MediaName(job.paper), count, &options);
    // Each page of a one-sided document on a sheet of its own, even where the queue prints
    // both sides unless told: a refeed batch would come out of step otherwise.
    const char* sides = job.sides == TwoSided::LongEdge    ? CUPS_SIDES_TWO_SIDED_PORTRAIT
                        : job.sides == TwoSided::ShortEdge ? CUPS_SIDES_TWO_SIDED_LANDSCAPE
                                                           : CUPS_SIDES_ONE_SIDED;
    // Two-sided printing is requested as the job says, but one-sided only where the printer lists
    // it, so a printer without that option is not sent it.
    if (job.sides != TwoSided::No || DestInfo(job.printer).Supports(CUPS_SIDES, sides)) {
        count = cups.addOption(CUPS_SIDES, sides, count, &options);
    }
    count = cups.addOption("copies", QByteArray::number(qMax(1, job.copies)).constData(), count,
                           &options);
    // The pages are made at the paper's size: scaling would move the crop marks.
    count = cups.addOption("print-scaling", "none", count, &options);
    const int id =
        cups.printFile(CUPS_HTTP_DEFAULT, dest->name, QFile::encodeName(file).constData(),
                       job.title.toUtf8().constData(), count, options);
    // Copied because the destination is freed before the error text needs its name.
    const QString queue = QString::fromUtf8(dest->name);
    cups.freeOptions(count, options);
    cups.freeDests(1, dest);
    // CUPS numbers jobs from 1 and returns 0 when it refuses one.
    if (id <= 0) {
        *error =
            QCoreApplication::translate("Output", "The printer '%1' did not take the report: %2")
                .arg(queue, QString::fromUtf8(cups.lastErrorString()));
        return false;
    }
    *jobId = id;
    return true;
}

} // namespace zuk::engine
