#pragma once

#include "OperatorUi.h"

#include <QStringList>

#include <deque>

// An operator for tests: records every message and answers questions from
// a queue (No when it runs dry).  Installs itself for its lifetime.
class RecordingOperatorUi final : public OperatorUi
{
public:
    struct Entry {
        QString kind; // "warn", "message", "standard", "ask", "error"
        QString text;
        QString caption;
        int fontSize = 0;        // of a standard message
        bool errorSound = false; // of a standard message
    };

    RecordingOperatorUi() { install(this); }
    ~RecordingOperatorUi() override { install(nullptr); }

    void warn(const QString &text, const QString &caption) override { entries.push_back({QStringLiteral("warn"), text, caption}); }
    void message(const QString &text, const QString &caption, Icon) override
    {
        entries.push_back({QStringLiteral("message"), text, caption});
    }
    void standardMessage(const QString &text, int fontSize, bool errorSound) override
    {
        entries.push_back({QStringLiteral("standard"), text, QString(), fontSize, errorSound});
    }
    bool ask(const QString &text, const QString &caption) override
    {
        entries.push_back({QStringLiteral("ask"), text, caption});
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void showError(const std::exception &error) override;

    QStringList texts() const
    {
        QStringList out;
        for (const Entry &e : entries)
            out << e.text;
        return out;
    }

    std::vector<Entry> entries;
    std::deque<bool> answers;
};
