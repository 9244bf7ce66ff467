#pragma once
// The font subsystem's logging categories, off by default: each says why the subsystem
// decided as it did, as FC_DEBUG does for fontconfig's own decisions. For instance
// QT_LOGGING_RULES="quillory.fonts.keptstart.debug=true" says why a kept start was used
// or dropped.

#include <QLoggingCategory>

namespace fonts {

Q_DECLARE_LOGGING_CATEGORY(logSession)    // quillory.fonts.session: the worker and its hand-overs
Q_DECLARE_LOGGING_CATEGORY(logKeptStart)  // quillory.fonts.keptstart: used, refused, dropped, kept
Q_DECLARE_LOGGING_CATEGORY(logMatch)      // quillory.fonts.match: the faces a character falls back to
Q_DECLARE_LOGGING_CATEGORY(logPick)       // quillory.fonts.pick: how a family was given to Qt
Q_DECLARE_LOGGING_CATEGORY(logWatch)      // quillory.fonts.watch: what the live list saw

}  // namespace fonts
