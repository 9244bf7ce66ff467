#include "platform/fonts/FontLogging.h"

namespace fonts {

// Warnings only unless a rule asks for more: the decisions are many, and a user's
// terminal is not the place for them.
Q_LOGGING_CATEGORY(logSession, "quillory.fonts.session", QtWarningMsg)
Q_LOGGING_CATEGORY(logKeptStart, "quillory.fonts.keptstart", QtWarningMsg)
Q_LOGGING_CATEGORY(logMatch, "quillory.fonts.match", QtWarningMsg)
Q_LOGGING_CATEGORY(logPick, "quillory.fonts.pick", QtWarningMsg)
Q_LOGGING_CATEGORY(logWatch, "quillory.fonts.watch", QtWarningMsg)

}  // namespace fonts
