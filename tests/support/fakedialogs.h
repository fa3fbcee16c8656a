#pragma once

#include "platform/dialogs.h"

#include <QList>
#include <QQueue>
#include <QVariant>

#include <functional>

// Scripted Dialogs for tests: records every message and question in order,
// answers questions and choices from prepared queues. A question without a
// prepared answer fails the test (QFAIL through `unexpected`) and answers No.
class FakeDialogs final : public Dialogs {
public:
    enum class Kind { Info, Error, YesNo, YesNoCancel, Input, OpenFile, SaveFile, Folder };
    struct Entry {
        Kind kind;
        QString text;
    };

    QList<Entry> log;
    QQueue<bool> yesNo;
    QQueue<Answer> yesNoCancel;
    // Answers of inputText / openFile / saveFile / chooseFolder in order; an
    // empty optional stands for "cancelled".
    QQueue<std::optional<QString>> texts;
    bool unexpectedQuestion = false;
    // Called with each question before it is answered (a test can let another
    // process go on at the moment the user would be reading the question).
    std::function<void(const QString &)> beforeAnswer;

    FakeDialogs() { previous = &dialogs(); setDialogs(this); }
    ~FakeDialogs() override { setDialogs(previous == this ? nullptr : previous); }

    void showInfo(const QString &text) override { log.append({Kind::Info, text}); }
    void showError(const QString &text) override { log.append({Kind::Error, text}); }
    bool askYesNo(const QString &text) override
    {
        log.append({Kind::YesNo, text});
        if (beforeAnswer)
            beforeAnswer(text);
        if (yesNo.isEmpty()) {
            unexpectedQuestion = true;
            return false;
        }
        return yesNo.dequeue();
    }
    Answer askYesNoCancel(const QString &text) override
    {
        log.append({Kind::YesNoCancel, text});
        if (beforeAnswer)
            beforeAnswer(text);
        if (yesNoCancel.isEmpty()) {
            unexpectedQuestion = true;
            return Answer::Cancel;
        }
        return yesNoCancel.dequeue();
    }
    std::optional<QString> inputText(const QString &caption, const QString &, const QString &) override
    {
        return next(Kind::Input, caption);
    }
    std::optional<QString> openFile(const QString &caption, const QString &, const QString &) override
    {
        return next(Kind::OpenFile, caption);
    }
    std::optional<QString> saveFile(const QString &caption, const QString &, const QString &,
                                    const QString &) override
    {
        return next(Kind::SaveFile, caption);
    }
    std::optional<QString> chooseFolder(const QString &caption, const QString &, const QString &) override
    {
        return next(Kind::Folder, caption);
    }

    // Texts of all messages and questions, in order.
    QStringList allTexts() const
    {
        QStringList out;
        for (const Entry &e : log)
            out << e.text;
        return out;
    }
    QString lastText() const { return log.isEmpty() ? QString() : log.constLast().text; }
    // Texts of the entries of one kind, in order.
    QStringList textsOf(Kind kind) const
    {
        QStringList out;
        for (const Entry &e : log)
            if (e.kind == kind)
                out << e.text;
        return out;
    }

private:
    std::optional<QString> next(Kind kind, const QString &caption)
    {
        log.append({kind, caption});
        if (texts.isEmpty()) {
            unexpectedQuestion = true;
            return std::nullopt;
        }
        return texts.dequeue();
    }
    Dialogs *previous = nullptr;
};

// Scripted selector: returns prepared rows and remembers the requests. While
// it lives it is the selector of the core. A request without a prepared answer
// is cancelled.
class FakeSelector final : public Selector {
public:
    QList<Request> requests;
    QQueue<std::optional<int>> answers;
    // Answers by product code, used before `answers`: the row whose code it is
    // (an unknown code or an empty optional cancels).
    QQueue<std::optional<QString>> byCode;

    FakeSelector() { previous = &selector(); setSelector(this); }
    ~FakeSelector() override { setSelector(previous == this ? nullptr : previous); }
    std::optional<int> choose(const Request &request) override
    {
        requests.append(request);
        if (!byCode.isEmpty()) {
            const std::optional<QString> code = byCode.dequeue();
            const int row = code ? int(request.codes.indexOf(*code)) : -1;
            return row >= 0 ? std::optional<int>(row) : std::nullopt;
        }
        return answers.isEmpty() ? std::nullopt : answers.dequeue();
    }

    // The row of the last request whose product code is `code` (-1 when none).
    int rowOf(const QString &code) const
    {
        return requests.isEmpty() ? -1 : int(requests.constLast().codes.indexOf(code));
    }

private:
    Selector *previous = nullptr;
};
