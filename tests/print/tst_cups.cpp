// Printing to a real print queue: a CUPS scheduler of the test's own on a free loopback port,
// with a cups-pdf queue, receives the jobs the printing options screen sends.
#include "common/Pdf.h"
#include "common/PrintScreenFixture.h"
#include "common/Seed.h"
#include "engine/PreviewWindow.h"
#include "engine/PrintEngine.h"
#include "print/PrintRules.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zuk;

namespace {

const QString BookName = QStringLiteral("Queue Book");
const QString Queue = QStringLiteral("Quorvane_Test");
// A cups-pdf queue whose driver prints both sides unless told otherwise, as many office
// printers do, and cannot print within a quarter inch of a Letter sheet's sides nor within half
// an inch of its top and bottom.
const QString DuplexQueue = QStringLiteral("Quorvane_Duplex");
const QString CupsPdfPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd");
const QString CupsPdfBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
// cups-pdf puts the documents of a user it does not know here.
const QString CupsPdfAnonymous = QStringLiteral("/var/spool/cups-pdf/ANONYMOUS");

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A port no one listens on now: the one the system gives a socket bound to port 0.
int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        port = ntohs(address.sin_port);
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return port;
}

bool Listening(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = Loopback(port);
    const bool connected =
        fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return connected;
}

// A CUPS scheduler of the test's own: its configuration, spool and logs in a temporary folder,
// listening on a free loopback port, with one cups-pdf queue. The jobs and their documents stay
// in its history for the test to read.
class CupsServer {
public:
    ~CupsServer() { Stop(); }

    bool Start(QString* why) {
        const QString cupsd = QStandardPaths::findExecutable(
            QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        lpadmin_ = QStandardPaths::findExecutable(QStringLiteral("lpadmin"),
                                                  {QStringLiteral("/usr/sbin")});
        if (cupsd.isEmpty() || lpadmin_.isEmpty()) {
            *why = QStringLiteral("cupsd and lpadmin are not installed (Debian: cups)");
            return false;
        }
        if (!QFileInfo::exists(CupsPdfBackend) || !QFileInfo::exists(CupsPdfPpd)) {
            *why = QStringLiteral("the cups-pdf queue is not installed (Debian: "
                                  "printer-driver-cups-pdf)");
            return false;
        }
        if (::geteuid() != 0) {
            *why = QStringLiteral("cupsd runs the cups-pdf backend only when it runs as root");
            return false;
        }
        if (!dir_.isValid()) {
            *why = QStringLiteral("no temporary folder");
            return false;
        }
        // The filters run as the scheduler's own user: they must reach the spool.
        ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);
        for (const char* sub : {"conf", "spool", "spool/tmp", "cache", "state", "log"}) {
            QDir(dir_.path()).mkpath(QString::fromLatin1(sub));
        }
        port_ = FreePort();
        const QString root = dir_.path();
        QFile conf(root + QStringLiteral("/conf/cupsd.conf"));
        QFile files(root + QStringLiteral("/conf/cups-files.conf"));
        if (port_ == 0 || !conf.open(QIODevice::WriteOnly) || !files.open(QIODevice::WriteOnly)) {
            *why = QStringLiteral("the scheduler's configuration could not be written");
            return false;
        }
        conf.write(QStringLiteral("Listen 127.0.0.1:%1\nLogLevel info\nWebInterface No\n"
                                  "Browsing No\nDefaultAuthType None\nPreserveJobHistory Yes\n"
                                  "PreserveJobFiles Yes\n<Location />\n  Order allow,deny\n"
                                  "  Allow all\n</Location>\n<Location /admin>\n"
                                  "  Order allow,deny\n  Allow all\n</Location>\n"
                                  "<Policy default>\n  <Limit All>\n    Order allow,deny\n"
                                  "    Allow all\n  </Limit>\n</Policy>\n")
                       .arg(port_)
                       .toUtf8());
        files.write(QStringLiteral("ServerRoot %1/conf\nRequestRoot %1/spool\n"
                                   "TempDir %1/spool/tmp\nCacheDir %1/cache\nStateDir %1/state\n"
                                   "ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                                   "PageLog %1/log/page_log\nPrintcap %1/printcap\n"
                                   "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\n")
                        .arg(root)
                        .toUtf8());
        conf.close();
        files.close();
        cupsd_.setProgram(cupsd);
        cupsd_.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), conf.fileName(),
                             QStringLiteral("-s"), files.fileName()});
        cupsd_.setProcessChannelMode(QProcess::MergedChannels);
        cupsd_.start();
        if (!cupsd_.waitForStarted(10000)) {
            *why = QStringLiteral("cupsd did not start: ") + cupsd_.errorString();
            return false;
        }
        bool listening = false;
        for (int tries = 0; tries < 100 && !listening; ++tries) {
            listening = Listening(port_);
            if (!listening) {
                QTest::qWait(100);
            }
            if (cupsd_.state() == QProcess::NotRunning) {
                break;
            }
        }
        if (!listening) {
            *why = QStringLiteral("cupsd did not listen: ") + QString::fromUtf8(cupsd_.readAll()) +
                   ErrorLog();
            return false;
        }
        const QString server = QStringLiteral("127.0.0.1:%1").arg(port_);
        qputenv("CUPS_SERVER", server.toUtf8());
        cupsSetServer(server.toUtf8().constData());
        const QString duplexPpd = DuplexPpd();
        if (duplexPpd.isEmpty()) {
            *why = QStringLiteral("the driver of the queue that prints both sides could not be "
                                  "written");
            return false;
        }
        for (const auto& [queue, ppd] : {std::pair{Queue, CupsPdfPpd}, {DuplexQueue, duplexPpd}}) {
            QProcess add;
            add.start(lpadmin_, {QStringLiteral("-h"), server, QStringLiteral("-p"), queue,
                                 QStringLiteral("-v"), QStringLiteral("cups-pdf:/"),
                                 QStringLiteral("-P"), ppd, QStringLiteral("-E")});
            if (!add.waitForFinished(30000) || add.exitCode() != 0) {
                *why = QStringLiteral("the queue could not be added: ") +
                       QString::fromUtf8(add.readAllStandardError());
                return false;
            }
        }
        return true;
    }

    // cups-pdf's driver with a Duplex option, as the driver of a printer that prints both sides
    // has it, and a Letter sheet printable only a quarter inch in from its sides and half an inch
    // from its top and bottom.
    QString DuplexPpd() const {
        QFile source(CupsPdfPpd);
        QFile ppd(dir_.filePath(QStringLiteral("conf/duplex.ppd")));
        if (!source.open(QIODevice::ReadOnly) || !ppd.open(QIODevice::WriteOnly)) {
            return QString();
        }
        QByteArray text = source.readAll();
        const QByteArray duplex = "*OpenUI *Duplex/2-Sided Printing: PickOne\n"
                                  "*OrderDependency: 10 AnySetup *Duplex\n"
                                  "*DefaultDuplex: DuplexNoTumble\n"
                                  "*Duplex None/Off: \"<</Duplex false>>setpagedevice\"\n"
                                  "*Duplex DuplexNoTumble/Long Edge: \"<</Duplex true/Tumble "
                                  "false>>setpagedevice\"\n"
                                  "*Duplex DuplexTumble/Short Edge: \"<</Duplex true/Tumble "
                                  "true>>setpagedevice\"\n"
                                  "*CloseUI: *Duplex\n\n";
        const int at = text.indexOf("*OpenUI *PageSize");
        if (at < 0) {
            return QString();
        }
        text.insert(at, duplex);
        text.replace("*ImageableArea Letter/US Letter: \"0 0 612 792\"",
                     "*ImageableArea Letter/US Letter: \"18 36 594 756\"");
        return ppd.write(text) == text.size() ? ppd.fileName() : QString();
    }

    void Stop() {
        if (cupsd_.state() != QProcess::NotRunning) {
            cupsd_.terminate();
            if (!cupsd_.waitForFinished(10000)) {
                cupsd_.kill();
                cupsd_.waitForFinished(5000);
            }
        }
    }

    // Accepting jobs or refusing them, as an administrator would set the queue.
    bool Accept(bool accept) {
        QProcess tool;
        tool.start(QStandardPaths::findExecutable(accept ? QStringLiteral("cupsaccept")
                                                         : QStringLiteral("cupsreject"),
                                                  {QStringLiteral("/usr/sbin")}),
                   {QStringLiteral("-h"), QStringLiteral("127.0.0.1:%1").arg(port_), Queue});
        return tool.waitForFinished(30000) && tool.exitCode() == 0;
    }

    struct Job {
        int id = 0;
        QString title;
        ipp_jstate_t state = IPP_JSTATE_PENDING;
    };
    // Every job the queue has taken, first taken first.
    QList<Job> Jobs() const {
        cups_job_t* jobs = nullptr;
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
        QList<Job> list;
        for (int i = 0; i < count; ++i) {
            list.append({jobs[i].id, QString::fromUtf8(jobs[i].title), jobs[i].state});
        }
        cupsFreeJobs(count, jobs);
        std::sort(list.begin(), list.end(), [](const Job& a, const Job& b) { return a.id < b.id; });
        return list;
    }
    // A job's attribute as the queue took it ("sides"); empty when it has none.
    QString JobAttribute(int job, const char* name) const {
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        char uri[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "127.0.0.1", port_,
                         "/jobs/%d", job);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                     cupsUser());
        ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
        ipp_attribute_t* attr = ippFindAttribute(response, name, IPP_TAG_ZERO);
        const QString value = attr ? QString::fromUtf8(ippGetString(attr, 0, nullptr)) : QString();
        ippDelete(response);
        return value;
    }
    // Waits until every job has ended; false when one did not end well.
    bool AllDone(int seconds = 90) const {
        for (int waited = 0; waited < seconds * 10; ++waited) {
            bool ended = true;
            for (const Job& job : Jobs()) {
                if (job.state >= IPP_JSTATE_CANCELED && job.state != IPP_JSTATE_COMPLETED) {
                    return false;
                }
                ended = ended && job.state == IPP_JSTATE_COMPLETED;
            }
            if (ended) {
                return true;
            }
            QTest::qWait(100);
        }
        return false;
    }
    // The document of a job as the queue received it.
    QString Document(int job) const {
        return dir_.filePath(QStringLiteral("spool/d%1-001").arg(job, 5, 10, QLatin1Char('0')));
    }
    QString ErrorLog() const {
        QFile log(dir_.filePath(QStringLiteral("log/error_log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll().right(4000))
                                             : QString();
    }

private:
    QTemporaryDir dir_;
    QProcess cupsd_;
    QString lpadmin_;
    int port_ = 0;
};

} // namespace

class tst_Cups : public QObject, PrintScreenFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void batchIsOneTitledJobPerPass();
    void reportIsOneJob();
    void queueThatRefusesJobsStopsTheBatch();
    void wholeSheetsOnAPrinterOfOneSide();
    void wholeSheetsOnAPrinterOfBothSidesAreOneJob();
    void passesPrintOneSidedWhereTheQueueWouldPrintBoth();
    void previewWarnsOfAPageThatReachesTheBorder();
    void previewPrintsWholeSheetsAsThePrompterAnswers_data();
    void previewPrintsWholeSheetsAsThePrompterAnswers();

private:
    frmPrint* OpenOnQueue(const QString& queue = Queue) {
        book->Settings().SaveSetting(BookName, PrintSettingsSection, QStringLiteral("Printer"),
                                     queue);
        return Open(BookName);
    }
    qint64 Column(const QString& sql) {
        Database db;
        Error error;
        if (!db.Open(book->DbPath(), &error)) {
            return -1;
        }
        return db.Scalar(sql, {}, &error).toLongLong();
    }
    // The jobs taken since the test began.
    QList<CupsServer::Job> NewJobs() const { return server_.Jobs().mid(jobsBefore_); }
    void SeedAddressBatch() {
        Seed(*book, {QStringLiteral("INSERT INTO Person (ID, FirstName, LastName, AddressList) "
                                    "VALUES (1, 'Ann', 'Abbot', 1), (2, 'Al', 'Adams', 1), "
                                    "(3, 'Bo', 'Baker', 1)")});
    }
    void StartBatch() {
        Choose(Addresses, 0);
        form->chkBatchReport->setChecked(true);
        form->txtNumberOfAddressRecords->setText(QStringLiteral("2"));
        book->prompter.Reset();
    }

    CupsServer server_;
    QString skip_;
    int jobsBefore_ = 0;
    QDateTime started_;
    QString user_;
};

void tst_Cups::initTestCase() {
    started_ = QDateTime::currentDateTime().addSecs(-2);
    // A user cups-pdf does not know: its documents go to its folder for anonymous jobs.
    user_ = QStringLiteral("quorvane-test-%1").arg(QCoreApplication::applicationPid());
    qputenv("CUPS_USER", user_.toUtf8());
    cupsSetUser(user_.toUtf8().constData());
    if (!server_.Start(&skip_)) {
        qWarning("%s", qPrintable(QStringLiteral("no print queue: ") + skip_));
    }
}

void tst_Cups::cleanupTestCase() {
    server_.Stop();
    // What cups-pdf made of this run's jobs.
    for (const QFileInfo& file :
         QDir(CupsPdfAnonymous).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files)) {
        if (file.lastModified() >= started_ &&
            PdfInfo(file.filePath(), QStringLiteral("Author")).contains(user_)) {
            QFile::remove(file.filePath());
        }
    }
}

void tst_Cups::init() {
    if (!skip_.isEmpty()) {
        QSKIP(qPrintable(QStringLiteral("no print queue: ") + skip_));
    }
    Init();
    qunsetenv("QUORVANE_PRINT_TO_PDF");
    jobsBefore_ = int(server_.Jobs().size());
}

void tst_Cups::cleanup() {
    Cleanup();
}

// A batch of all address pages over the Large planner's two passes: one job per pass in the
// queue, titled with its groups and pass, holding the pass's pages in feed order; cups-pdf
// turns each into a PDF with that title.
void tst_Cups::batchIsOneTitledJobPerPass() {
    SeedAddressBatch();
    OpenOnQueue();
    StartBatch();
    book->prompter.QueueAnswer(Answer::Yes);
    book->prompter.QueueAnswer(Answer::Ok);
    form->cmdPrint->click();
    QCOMPARE(book->prompter.Boxes().size(), 2); // the confirmation and the refeed
    QVERIFY2(server_.AllDone(), qPrintable(server_.ErrorLog()));
    const QList<CupsServer::Job> jobs = NewJobs();
    QCOMPARE(jobs.size(), 2);
    QCOMPARE(jobs[0].title, QStringLiteral("Addresses A/B to X/Y/Z, pass 1 of 2"));
    QCOMPARE(jobs[1].title, QStringLiteral("Addresses A/B to V/W, pass 2 of 2"));
    for (const CupsServer::Job& job : jobs) {
        QCOMPARE(PdfInfo(server_.Document(job.id), QStringLiteral("Pages")), QStringLiteral("7"));
        QCOMPARE(PdfInfo(server_.Document(job.id), QStringLiteral("Title")), job.title);
    }
    QCOMPARE(Column(QStringLiteral("SELECT count(*) FROM TempDayPlannerPersonBatch")), 0);
    // cups-pdf's documents carry the jobs' titles.
    QStringList made;
    for (const QFileInfo& file :
         QDir(CupsPdfAnonymous).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files)) {
        if (file.lastModified() >= started_ &&
            PdfInfo(file.filePath(), QStringLiteral("Author")).contains(user_)) {
            made << PdfInfo(file.filePath(), QStringLiteral("Title"));
        }
    }
    QVERIFY2(made.contains(QStringLiteral("(Addresses A/B to X/Y/Z, pass 1 of 2)")) &&
                 made.contains(QStringLiteral("(Addresses A/B to V/W, pass 2 of 2)")),
             qPrintable(made.join(QStringLiteral(" | "))));
}

// A report of two jobs, the Large planner spread, is one job in the queue.
void tst_Cups::reportIsOneJob() {
    OpenOnQueue();
    Choose(PlannerPages, 0, 0);
    book->prompter.Reset();
    form->cmdPrint->click();
    QVERIFY2(book->prompter.Boxes().isEmpty(), qPrintable(book->prompter.Boxes().value(0).text));
    QVERIFY2(server_.AllDone(), qPrintable(server_.ErrorLog()));
    const QList<CupsServer::Job> jobs = NewJobs();
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(jobs[0].title, QStringLiteral("Planner Pages"));
    QCOMPARE(PdfInfo(server_.Document(jobs[0].id), QStringLiteral("Pages")), QStringLiteral("2"));
}

// A queue that refuses jobs: the box says so, the batch stops at its first pass, and its rows
// stay in the batch table.
void tst_Cups::queueThatRefusesJobsStopsTheBatch() {
    SeedAddressBatch();
    OpenOnQueue();
    StartBatch();
    QVERIFY(server_.Accept(false));
    book->prompter.QueueAnswer(Answer::Yes);
    form->cmdPrint->click();
    QVERIFY(server_.Accept(true));
    const QList<PromptCall> boxes = book->prompter.Boxes();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].title, QStringLiteral("Report did not print"));
    QVERIFY2(boxes[1].text.contains(
                 QStringLiteral("The printer '%1' did not take the report").arg(Queue)),
             qPrintable(boxes[1].text));
    QCOMPARE(NewJobs().size(), 0);
    QCOMPARE(Column(QStringLiteral("SELECT count(*) FROM TempDayPlannerPersonBatch")), 14);
}

// Whole sheets on a printer that prints one side: the fronts go out as one job, the refeed
// prompt asks for the stack to be turned once, and the backs go out as the second job; each
// document one-sided, whatever the queue would do unasked.
void tst_Cups::wholeSheetsOnAPrinterOfOneSide() {
    SeedAddressBatch();
    OpenOnQueue();
    StartBatch();
    form->chkWholeSheets->setChecked(true);
    book->prompter.QueueAnswer(Answer::Yes);
    book->prompter.QueueAnswer(Answer::Ok);
    form->cmdPrint->click();
    const QList<PromptCall> boxes = book->prompter.Boxes();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].title, QStringLiteral("Refeed Pages"));
    QCOMPARE(boxes[1].text, QStringLiteral("Refeed the 7 sheets that were just printed so that "
                                           "their backs will be printed.\r\nPress OK to "
                                           "continue."));
    QVERIFY2(server_.AllDone(), qPrintable(server_.ErrorLog()));
    const QList<CupsServer::Job> jobs = NewJobs();
    QCOMPARE(jobs.size(), 2);
    QCOMPARE(jobs[0].title, QStringLiteral("Addresses A/B to X/Y/Z, fronts"));
    QCOMPARE(jobs[1].title, QStringLiteral("Addresses A/B to V/W, backs"));
    for (const CupsServer::Job& job : jobs) {
        QCOMPARE(PdfInfo(server_.Document(job.id), QStringLiteral("Pages")), QStringLiteral("7"));
        const QString sides = server_.JobAttribute(job.id, "sides");
        QVERIFY2(sides.isEmpty() || sides == QLatin1String("one-sided"), qPrintable(sides));
    }
    QCOMPARE(Column(QStringLiteral("SELECT count(*) FROM TempDayPlannerPersonBatch")), 0);
}

// On a queue whose driver prints both sides the whole-sheet batch is one job asking for both
// sides, turned on the long edge as a leaf of the planner turns; no refeed prompt. Its odd
// pages are the fronts: the first the pages 1 and 4 of the Compact batch, the second their
// backs, the pages 2 and 3.
void tst_Cups::wholeSheetsOnAPrinterOfBothSidesAreOneJob() {
    SeedAddressBatch();
    OpenOnQueue(DuplexQueue);
    Choose(Addresses, 2);
    form->chkBatchReport->setChecked(true);
    form->txtNumberOfAddressRecords->setText(QStringLiteral("2"));
    form->chkWholeSheets->setChecked(true);
    book->prompter.Reset();
    book->prompter.QueueAnswer(Answer::Yes);
    form->cmdPrint->click();
    QCOMPARE(book->prompter.Boxes().size(), 1); // the confirmation alone
    QVERIFY2(server_.AllDone(), qPrintable(server_.ErrorLog()));
    const QList<CupsServer::Job> jobs = NewJobs();
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(jobs[0].title, QStringLiteral("Addresses A/B to X/Y/Z, both sides"));
    QCOMPARE(server_.JobAttribute(jobs[0].id, "sides"), QStringLiteral("two-sided-long-edge"));
    const QString document = server_.Document(jobs[0].id);
    QCOMPARE(PdfInfo(document, QStringLiteral("Pages")), QStringLiteral("8"));
    auto has = [&](int page, const QString& word) {
        return PdfText(document, page).contains(word);
    };
    QVERIFY(has(1, QStringLiteral("Abbot")) && has(1, QStringLiteral("E/F")));
    QVERIFY(has(2, QStringLiteral("Baker")) && has(2, QStringLiteral("C/D")));
    QVERIFY(has(7, QStringLiteral("X/Y/Z")));
    QCOMPARE(Column(QStringLiteral("SELECT count(*) FROM TempDayPlannerPersonBatch")), 0);
}

// The passes of a refeed batch print each page on a sheet of its own, also on a queue that
// would print both sides unasked: the second page of a pass is not the back of the first.
void tst_Cups::passesPrintOneSidedWhereTheQueueWouldPrintBoth() {
    SeedAddressBatch();
    OpenOnQueue(DuplexQueue);
    StartBatch();
    book->prompter.QueueAnswer(Answer::Yes);
    book->prompter.QueueAnswer(Answer::Ok);
    form->cmdPrint->click();
    QVERIFY2(server_.AllDone(), qPrintable(server_.ErrorLog()));
    const QList<CupsServer::Job> jobs = NewJobs();
    QCOMPARE(jobs.size(), 2);
    for (const CupsServer::Job& job : jobs) {
        QCOMPARE(server_.JobAttribute(job.id, "sides"), QStringLiteral("one-sided"));
    }
}

// The sheet view of a report for a printer that cannot print within half an inch of the paper's
// top: a Classic page at its preset margins starts within that border and is named, with what it
// would lose there, and the border is drawn over the sheet; moved down clear of it, it is not.
void tst_Cups::previewWarnsOfAPageThatReachesTheBorder() {
    SeedAddressBatch();
    OpenOnQueue(DuplexQueue);
    Choose(Addresses, 1, 0);
    auto preview = [&]() -> engine::PreviewWindow* {
        book->prompter.Reset();
        form->cmdPreview->click();
        return form->OpenJobs.empty() ? nullptr : engine::PEPreviewWindow(form->OpenJobs.back());
    };
    engine::PreviewWindow* reaching = preview();
    QVERIFY(reaching);
    const QStringList expected{QStringLiteral(
        "Page 1 would lose 0.15 in (3.9 mm) at the top edge to the border the printer cannot "
        "print on.")};
    QCOMPARE(reaching->Warnings(), expected);
    QCOMPARE(reaching->WarningLabel->text(), expected.front());
    QVERIFY(!reaching->WarningLabel->isHidden());
    reaching->ShowGuides(true);
    const QImage sheet = reaching->ShownSide(144);
    // The border's band along the top edge, over the sheet's white; the middle untouched.
    QVERIFY(sheet.pixel(sheet.width() / 2, 30) != qRgb(255, 255, 255));
    QVERIFY(sheet.pixel(sheet.width() - 20, sheet.height() / 2) != qRgb(255, 255, 255));
    QCOMPARE(sheet.pixel(sheet.width() - 60, sheet.height() / 2), qRgb(255, 255, 255));

    form->optPageSide[0]->setChecked(true);
    form->txtTopMargin->setText(QStringLiteral("800"));
    engine::PreviewWindow* clear = preview();
    QVERIFY(clear && clear != reaching);
    QVERIFY(clear->Warnings().isEmpty());
    QVERIFY(clear->WarningLabel->isHidden());
    form->cmdClose->click();
}

QTEST_MAIN(tst_Cups)
void tst_Cups::previewPrintsWholeSheetsAsThePrompterAnswers_data() {
    QTest::addColumn<bool>("accepts");
    QTest::addColumn<int>("answer"); // to the refeed prompt; -1 for none asked
    QTest::addColumn<QStringList>("jobs");
    QTest::newRow("OK prints the backs")
        << true << int(Answer::Ok)
        << QStringList{QStringLiteral(", fronts"), QStringLiteral(", backs")};
    QTest::newRow("Cancel stops after the fronts")
        << true << int(Answer::Cancel) << QStringList{QStringLiteral(", fronts")};
    QTest::newRow("a queue that refuses") << false << -1 << QStringList{};
}

// Printed from its preview on a printer of one side, a whole-sheet batch asks the program's
// prompter to refeed the stack, and prints the backs only on OK; a failure is the prompter's
// box too.
void tst_Cups::previewPrintsWholeSheetsAsThePrompterAnswers() {
    QFETCH(bool, accepts);
    QFETCH(int, answer);
    QFETCH(QStringList, jobs);
    SeedAddressBatch();
    OpenOnQueue();
    StartBatch();
    form->chkWholeSheets->setChecked(true);
    book->prompter.QueueAnswer(Answer::Yes);
    form->cmdPreview->click();
    engine::PreviewWindow* preview = nullptr;
    for (qint16 job : form->OpenJobs) {
        if (engine::PreviewWindow* window = engine::PEPreviewWindow(job)) {
            QVERIFY(!preview);
            preview = window;
        }
    }
    QVERIFY(preview);
    QVERIFY(preview->Paired());

    book->prompter.Reset();
    book->prompter.StrictOk = true;
    if (answer >= 0) {
        book->prompter.QueueAnswer(Answer(answer));
    } else {
        book->prompter.QueueAnswer(Answer::Ok);
    }
    QVERIFY(server_.Accept(accepts));
    preview->PrintButton->click();
    QVERIFY(server_.Accept(true));
    const QList<PromptCall> boxes = book->prompter.Boxes();
    QCOMPARE(boxes.size(), 1);
    QVERIFY(book->prompter.AllAnswersUsed());
    if (answer >= 0) {
        QCOMPARE(boxes[0].title, QStringLiteral("Refeed Pages"));
        QCOMPARE(boxes[0].text, QStringLiteral("Refeed the 7 sheets that were just printed so "
                                               "that their backs will be printed.\nPress OK to "
                                               "continue."));
        QCOMPARE(boxes[0].buttons, Buttons::OkCancel);
        QCOMPARE(boxes[0].icon, Icon::Information);
    } else {
        QCOMPARE(boxes[0].title, QStringLiteral("Report did not print"));
        QVERIFY2(boxes[0].text.startsWith(QStringLiteral("The report did not print.\n\nError: ")),
                 qPrintable(boxes[0].text));
        QCOMPARE(boxes[0].buttons, Buttons::Ok);
        QCOMPARE(boxes[0].icon, Icon::Exclamation);
    }
    QVERIFY2(server_.AllDone(), qPrintable(server_.ErrorLog()));
    const QList<CupsServer::Job> taken = NewJobs();
    QCOMPARE(taken.size(), jobs.size());
    for (qsizetype n = 0; n < taken.size(); ++n) {
        QVERIFY2(taken[n].title.endsWith(jobs[n]), qPrintable(taken[n].title));
        QCOMPARE(PdfInfo(server_.Document(taken[n].id), QStringLiteral("Pages")),
                 QStringLiteral("7"));
    }
    form->cmdClose->click();
}

#include "tst_cups.moc"
