// Dialogs that answer from a script and record what they were asked, so the
// window tests never block on a modal dialog.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>

#include "app/dialogs.h"

class ScriptedDialogs : public Dialogs {
public:
    // Paths the file dialogs return in turn; an empty one (or none left)
    // stands for Cancel.
    std::deque<QString> openAnswers;
    std::deque<QString> saveAnswers;
    std::deque<Answer> questionAnswers;

    QStringList errors;     // texts of the stop messages shown
    QStringList questions;  // texts of the questions asked
    QStringList saveInitialPaths;
    QStringList openStartFolders;

    std::optional<QString> openPicture(QWidget*, const QString& startFolder) override {
        openStartFolders << startFolder;
        return next(openAnswers);
    }
    std::optional<QString> savePicture(QWidget*, const QString& initialPath) override {
        saveInitialPaths << initialPath;
        return next(saveAnswers);
    }
    void showError(QWidget*, const QString& text) override { errors << text; }
    std::optional<QString> openDocument(QWidget*, const QString& startFolder) override {
        openStartFolders << startFolder;
        return next(openAnswers);
    }
    std::optional<QString> saveDocument(QWidget*, const QString& initialPath) override {
        saveInitialPaths << initialPath;
        return next(saveAnswers);
    }
    Answer askYesNoCancel(QWidget*, const QString& text) override {
        questions << text;
        if (questionAnswers.empty()) return Answer::Cancel;
        const Answer a = questionAnswers.front();
        questionAnswers.pop_front();
        return a;
    }

    std::optional<QString> openEffectFile(QWidget*) override { return next(openAnswers); }
    std::optional<QString> saveEffectFile(QWidget*, const QString& initialPath) override {
        saveInitialPaths << initialPath;
        return next(saveAnswers);
    }

    // Yes / No questions take their answers from the same script; none left
    // (or Cancel) stands for No.
    Answer askYesNo(QWidget*, const QString& text) override {
        questions << text;
        if (questionAnswers.empty()) return Answer::No;
        const Answer a = questionAnswers.front();
        questionAnswers.pop_front();
        return a == Answer::Yes ? Answer::Yes : Answer::No;
    }

private:
    static std::optional<QString> next(std::deque<QString>& answers) {
        if (answers.empty()) return std::nullopt;
        const QString a = answers.front();
        answers.pop_front();
        if (a.isEmpty()) return std::nullopt;
        return a;
    }
};
