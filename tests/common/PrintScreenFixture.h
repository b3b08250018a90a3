#pragma once

#include "common/BookFixture.h"
#include "print/frmPrint.h"

#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The printing options screen on a fresh book, with the templates of the source tree and
// every printed report going into a PDF folder of its own. A test class derives from it and
// calls Init and Cleanup from its init and cleanup.
class PrintScreenFixture {
protected:
    void Init() {
        book = std::make_unique<BookFixture>();
        QVERIFY(book->IsValid());
        qputenv("QUORVANE_PRINT_TO_PDF", pdfDir.path().toLocal8Bit());
    }
    void Cleanup() {
        form.reset();
        app.reset();
        book.reset();
    }
    frmPrint* Open(const QString& appName) {
        app = book->MakeFrame();
        app->AppName = appName;
        app->SystemDir = qEnvironmentVariable("ZUK_TEMPLATE_DIR");
        if (!app->OpenAppDatabase()) {
            qWarning("the book did not open");
        }
        form = std::make_unique<frmPrint>(*app);
        form->Load();
        return form.get();
    }
    // Planner size and report type; the side too when given (0 left, 1 right).
    void Choose(int type, int size, int side = -1) {
        form->optPlannerType[size_t(size)]->setChecked(true);
        form->optReportType[size_t(type)]->setChecked(true);
        if (side >= 0) {
            form->optSideOfPage[size_t(side)]->setChecked(true);
        }
    }

    std::unique_ptr<BookFixture> book;
    std::unique_ptr<zuk::AppFrame> app;
    std::unique_ptr<frmPrint> form;
    QTemporaryDir pdfDir;
};
