// A record prompt for tests: answers from a script, records every question and warning,
// and opens no window.
//
//   ScriptedPrompt prompt({wxID_OK, wxID_APPLY});   // then stop: StopImportException
//   ScopedRecordPrompt use(prompt);
//   ... run ...
//   EXPECT_EQ(RecordErrorKind::invalidValue, prompt.asked[0].kind);
#pragma once

#include "engine/InputRecord.h"
#include "engine/RecordPrompt.h"
#include "engine/StopImportException.h"
#include "model/NodeData.h"

#include <deque>
#include <utility>
#include <vector>

class ScriptedPrompt : public RecordPrompt
{
public:
    // One question as the engine asked it.
    struct Question
    {
        wxString message;
        wxString kind;
        bool keysOnly = false;
        bool allowSetNull = false;
        std::vector<std::pair<wxString, wxString>> values;  // column, value (mapped only)
    };
    struct Warning
    {
        wxString kind;
        wxString heading;
        wxString message;
    };

    // Answers given in turn; wxID_CANCEL stops the run, as does a question beyond the
    // script (so a test never loops on an unexpected question).
    explicit ScriptedPrompt(std::deque<int> answers = {}) : answers(std::move(answers)) {}

    int ask(const InputRecord& record, const wxString& message, const wxString& kind,
            bool keysOnly, bool allowSetNull) override
    {
        Question q{message, kind, keysOnly, allowSetNull, {}};
        for (const auto& entry : record)
        {
            wxString value;
            if (!entry.first->dbName.empty() && record.getValue(entry.first, value))
                q.values.emplace_back(entry.first->dbName, value);
        }
        asked.push_back(std::move(q));
        if (answers.empty())
            throw StopImportException();
        const int answer = answers.front();
        answers.pop_front();
        if (answer == wxID_CANCEL)
            throw StopImportException();
        return answer;
    }
    void warn(const wxString& kind, const wxString& heading, const wxString& message) override
    {
        warnings.push_back({kind, heading, message});
    }
    void reset() override { ++resets; }

    std::vector<Question> asked;
    std::vector<Warning> warnings;
    int resets = 0;

private:
    std::deque<int> answers;
};
