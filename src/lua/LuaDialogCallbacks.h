// The completion callbacks of script dialogues: each holds a share of the reference to the
// script value given to the dialogue and calls it, when it is a function, with what the
// dialogue ended with.
#pragma once
#include "interface/ConfirmPrompt.h"
#include "interface/ErrorMessage.h"
#include "interface/InformationMessage.h"
#include "interface/TextPrompt.h"
#include "lua/LuaRegistryRef.h"

// Dismissed: the function gets no arguments.
InformationMessage::DismissCallback MessageBoxCallbacks(const SharedCallbackRef &callback);
ErrorMessage::DismissCallback ThrowErrorCallbacks(const SharedCallbackRef &callback);
// Confirmed: true; cancelled: false.
ConfirmPrompt::ResultCallback ConfirmCallbacks(const SharedCallbackRef &callback);
// Text entered: the text; cancelled: nil.
TextPrompt::TextDialogueCallback InputCallbacks(const SharedCallbackRef &callback);
