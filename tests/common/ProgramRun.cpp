/*
 * Runs a child process to its end or its time limit and hands back its exit code and output.
 */
#include "common/ProgramRun.h"

#include <QProcess>

QString ProgramPath() {
    return qEnvironmentVariable("ZUK_TEST_BIN_DIR") + QStringLiteral("/quorvane");
}

ProgramRun RunProcess(const QString& program, const QStringList& args,
                      const QProcessEnvironment& env, const QByteArray& input, int timeoutMs) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, args);
    ProgramRun run;
    if (!process.waitForStarted(30000)) {
        return run;
    }
    if (!input.isEmpty()) {
        process.write(input);
        process.waitForBytesWritten(30000);
    }
    // Closing comes even without input: a child that reads to the end of its input would otherwise
    // wait until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // After a crash the code stays -1, but the output is still collected.
    if (process.exitStatus() == QProcess::NormalExit) {
        run.code = process.exitCode();
    }
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
