/*
 * Keeps every error, note, file note and question in public lists that tests inspect afterwards,
 * and answers questions from the answers list in order.
 */
#pragma once

#include "core/MessageService.h"

#include <QList>

#include <QString>
#include <functional>

// Records every message instead of showing it and answers questions from a script.
class ScriptedMessages : public MessageService {
public:
    struct Shown {
        QString title;
        QString text;
    };
    struct Note {
        QString text;
        QString filePath;
    };

    void showError(const QString& text, const QString& title) override
    {
        // Stored as title, then text, in the order of Shown's fields.
        errors.append({title, text});
    }
    void showNote(const QString& text, const QString& title) override
    {
        shownNotes.append({title, text});
    }
    bool askDelete(const QString& text) override
    {
        // A delete confirmation is recorded and answered as an ordinary question under a fixed
        // title.
        return askQuestion(text, QStringLiteral("Удаление"));
    }
    bool askQuestion(const QString& text, const QString& title) override
    {
        questions.append({title, text});
        // onAsk runs after the question is recorded and before it is answered.
        if (onAsk)
            onAsk();
        // Answers are taken first in, first out; once they run out, every question is answered no.
        return answers.isEmpty() ? false : answers.takeFirst();
    }

    void noteFile(const QString& text, const QString& filePath) override
    {
        notes.append({text, filePath});
    }

    QList<Shown> errors;
    QList<Shown> shownNotes;
    QList<Note> notes;
    QList<Shown> questions;
    QList<bool> answers;
    std::function<void()> onAsk; // what happens elsewhere while the question is open
};
