#pragma once

#include <QString>

#include <functional>

// The program's help: a folder of HTML topics, one per help context
// ("<context>.html") and a default topic "index.html". The window that shows a
// topic is installed by the program (tests install their own).

// The message shown when there is no help to show.
QString helpMissingMessage();

// The help folder: the program folder's "ORVAKKATALOG.help" when it exists,
// else the data folder's sibling "../ORVAKKATALOG.help" (names resolved
// without regard to case).
QString helpFolderFor(const QString &programFolder, const QString &dataFolder);

void setHelpFolder(const QString &folder);
QString helpFolder();

// The topic file for a context: "<context>.html" for a context of 1 or more
// when it exists, else "index.html"; empty when the folder or the topic is
// missing.
QString helpTopicFile(const QString &folder, int context);

using HelpViewer = std::function<void(const QString &topicFile)>;
void setHelpViewer(HelpViewer viewer);

// Opens the default topic / the topic of a context in the help window; when
// there is no help, the information box of helpMissingMessage().
void showHelp();
void showHelpContext(int context);
