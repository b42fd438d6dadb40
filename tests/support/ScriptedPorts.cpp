/*
 * Answers each prompt from the front of its queue and records the request first, so even an
 * unexpected prompt can be inspected. An empty queue adds a non-fatal failure and returns a
 * fallback, so the code under test runs on.
 */
#include "support/ScriptedPorts.h"

#include <gtest/gtest.h>

namespace orvel::test {

MsgAnswer ScriptedMessages::show(const MessageRequest& request) {
    shown.push_back(request);
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected message box: \"" << request.text << "\"";
        // A box with only an OK button gets Ok; any other gets Cancel.
        return request.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
    }
    MsgAnswer a = answers.front();
    answers.pop_front();
    return a;
}

std::string ScriptedInput::ask(const InputRequest& request) {
    asked.push_back(request);
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected input box: \"" << request.prompt << "\"";
        return std::string();
    }
    std::string a = answers.front();
    answers.pop_front();
    return a;
}

bool ScriptedFiles::show(CommonDialog& dialog, DialogAction action) {
    // Copied before fileName is set, so the record shows the dialog as the caller prepared it.
    shown.push_back({dialog, action});
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected file dialog: \"" << dialog.dialogTitle << "\"";
        return false;
    }
    std::string a = answers.front();
    answers.pop_front();
    if (a.empty()) return false;
    dialog.fileName = a;
    return true;
}

// ws is declared after the ports, so they are already constructed here.
ScriptedWorld::ScriptedWorld() : ws(ports()) {}

ScriptedWorld::~ScriptedWorld() {
    EXPECT_TRUE(messages.answers.empty()) << messages.answers.size() << " message answers unused";
    EXPECT_TRUE(input.answers.empty()) << input.answers.size() << " input answers unused";
    EXPECT_TRUE(files.answers.empty()) << files.answers.size() << " file answers unused";
}

Ports ScriptedWorld::ports() {
    return Ports{messages, input, files, busy, events, clock, desktop, processes, windowProbe};
}

}  // namespace orvel::test
