#pragma once

#include <QString>
#include <QStringList>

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

// The topic file for the first key that has one: a key is a help context
// ("500") or the form name of a window ("TFHAVUZ", looked for in lower case as
// "tfhavuz.html"); else "index.html". Empty when the folder or the topic is
// missing.
QString helpTopicFile(const QString &folder, const QStringList &keys);

using HelpViewer = std::function<void(const QString &topicFile)>;
void setHelpViewer(HelpViewer viewer);

// Opens the default topic / the topic of a context in the help window; when
// there is no help, the information box of helpMissingMessage().
void showHelp();
void showHelpContext(int context);
// Opens the topic of the first key that has one (see helpTopicFile).
void showHelpTopic(const QStringList &keys);
