/*
 * Answers the user dialogs from queues filled in advance and records what was shown or asked. Each
 * question records its text or request first, then takes the front of its own queue. When that
 * queue is empty it falls back to a cancel-like answer. The queues are independent, so yes/no
 * answers never feed button, file or colour questions.
 */
#include "platform/ScriptedDialogs.h"

#include <ostream>

void TScriptedDialogs::Record(const std::string& text, const std::string& caption, TMessageKind kind) {
    Messages.push_back({text, caption, kind});
    // Echoed as "Caption: text", or as the text alone when the caption is empty.
    if (Echo) {
        *Echo << (caption.empty() ? std::string() : caption + ": ") << text << '\n';
    }
}

TAnswer TScriptedDialogs::NextAnswer(TAnswer whenEmpty) {
    if (Answers.empty()) {
        return whenEmpty;
    }
    TAnswer answer = Answers.front();
    Answers.pop_front();
    return answer;
}

void TScriptedDialogs::ShowMessage(const std::string& text, const std::string& caption, TMessageKind kind) {
    Record(text, caption, kind);
}

bool TScriptedDialogs::AskYesNo(const std::string& text, const std::string& caption) {
    Record(text, caption, TMessageKind::Question);
    // An empty queue and a scripted Cancel both count as No here.
    return NextAnswer(TAnswer::No) == TAnswer::Yes;
}

TAnswer TScriptedDialogs::AskYesNoCancel(const std::string& text, const std::string& caption) {
    Record(text, caption, TMessageKind::Question);
    return NextAnswer(TAnswer::Cancel);
}

int TScriptedDialogs::AskWithButtons(const std::string& text, const std::string& caption, TMessageKind kind,
                                     const std::vector<std::string>&) {
    // The button labels are not used; a scripted entry is returned as given, without being checked
    // against them.
    Record(text, caption, kind);
    if (ButtonAnswers.empty()) {
        return -1;
    }
    int answer = ButtonAnswers.front();
    ButtonAnswers.pop_front();
    return answer;
}

std::optional<std::string> TScriptedDialogs::AskSaveFileName(const TFileDialogRequest& request) {
    FileRequests.push_back(request);
    if (SaveFileNames.empty()) {
        return std::nullopt;
    }
    // A queued nullopt scripts a cancel while the later entries stay queued.
    std::optional<std::string> name = SaveFileNames.front();
    SaveFileNames.pop_front();
    return name;
}

std::vector<std::string> TScriptedDialogs::AskOpenFileNames(const TFileDialogRequest& request) {
    FileRequests.push_back(request);
    if (OpenFileNames.empty()) {
        return {};
    }
    std::vector<std::string> names = OpenFileNames.front();
    OpenFileNames.pop_front();
    return names;
}

std::optional<std::uint32_t> TScriptedDialogs::AskColor(std::uint32_t initial) {
    ColorRequests.push_back(initial);
    if (ColorAnswers.empty()) {
        return std::nullopt;
    }
    std::optional<std::uint32_t> colour = ColorAnswers.front();
    ColorAnswers.pop_front();
    return colour;
}
