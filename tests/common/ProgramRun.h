#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// What a finished child process left: its exit code (-1 when it did not start, did not end in
// time or died from a signal) and what it wrote.
struct ProgramRun {
    int code = -1;
    QString out;
    QString err;
};

// The program under test, as the build left it.
QString ProgramPath();

// Runs program with args in env and waits for it to end. input is written to its standard
// input, which is then closed, so a program that reads it never waits for more. A run that
// outlasts timeoutMs is killed.
ProgramRun RunProcess(const QString& program, const QStringList& args,
                      const QProcessEnvironment& env, const QByteArray& input = {},
                      int timeoutMs = 120000);
