/*
 * Text setters keep only the latest value, questions and warnings pile up in order, and Redraws
 * counts calls, so tests can check what the game showed. Every AskQuestion returns the one preset
 * Answer. The two file dialogs are answered from separate queues, where std::nullopt stands for a
 * cancelled dialog.
 */
#pragma once
// A GameView for tests: records what the game shows and answers its questions as the test says.
#include "GameView.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

struct RecordingView : GameView {
    int Answer = ModalResultYes;
    std::vector<std::string> Questions;
    std::vector<std::string> Warnings;
    std::string Status, ScoreLabel, GridLabel;
    std::optional<std::pair<int, int>> Cursor;
    int Redraws = 0;

    int AskQuestion(const std::string& message) override {
        Questions.push_back(message);
        return Answer;
    }
    void ShowWarning(const std::string& title, const std::string& message) override {
        Warnings.push_back(title + ": " + message);
    }
    void SetStatus(const std::string& text) override { Status = text; }
    void SetScoreLabel(const std::string& text) override { ScoreLabel = text; }
    void SetGridLabel(const std::string& text) override { GridLabel = text; }
    void SetCursor(int col, int row) override { Cursor = {col, row}; }
    void Redraw() override { ++Redraws; }
    std::optional<std::string> ChooseSaveFile() override { return Next(SaveAnswers); }
    std::optional<std::string> ChooseOpenFile() override { return Next(OpenAnswers); }

    std::vector<std::optional<std::string>> SaveAnswers, OpenAnswers;

    // Hands out answers first in, first out. An empty queue throws std::logic_error, so a dialog
    // the test did not plan for fails the test instead of getting a default answer.
    static std::optional<std::string> Next(std::vector<std::optional<std::string>>& answers) {
        if (answers.empty())
            throw std::logic_error("a file question nobody expected");
        auto answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
};
