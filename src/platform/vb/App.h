#pragma once
// The program folder and the temporary folder.
// The original's program folder is a per-user data folder ($XDG_DATA_HOME/unidarios, or UNIDARIOS_HOME),
// seeded from the shipped resources on first use; nothing is written next to the executable.
#include <QFileDevice>
#include <QString>

namespace vb::App {

// The program folder, without a trailing separator; created (0700) and seeded on first call.
QString path();
// Overrides the program folder (tests); an empty text goes back to the environment's choice.
void setPath(const QString& folder);
// The folder of shipped resources: UNIDARIOS_RESOURCES, else the installed or source-tree copy.
QString resourcesPath();
// Copies every shipped resource that the program folder lacks (an operator's changed file is kept); the copies
// are private (0600).
void seedProgramFolder(const QString& folder);
// Creates the folder and its missing parents private (0700); an existing folder is left as it is.
bool makePrivatePath(const QString& folder);
// The mode of every file the program makes in its folder (0600): settings, logs and databases hold passwords.
inline constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// The program folder's log folder, created on first call.
QString logPath();

// The system's temporary folder.
QString tempPath();
// A new, empty, private (0600) file with an unpredictable name in the temporary folder; returns its path.
QString createTempFile(const QString& prefix, const QString& suffix);

// The program's name as the original's EXEName and Title ("unidarios" unless set), its version and product name.
QString EXEName();
QString Title();
void SetTitle(const QString& title);
int Major();
int Minor();
int Revision();
QString ProductName();
// The help file named by the start-up (kept; nothing opens it).
QString HelpFile();
void SetHelpFile(const QString& file);
// A line in the program's event log (standard error).
void LogEvent(const QString& text);
// The start-up parameter string (Command$): the program's arguments joined by blanks.
QString Command();
void SetCommand(const QString& command);
// Back to the values of program start (tests).
void ResetGlobals();

}  // namespace vb::App
