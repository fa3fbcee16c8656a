#pragma once

#include <QString>

// Names of the data folder are spelt in more than one case ("DATARSM" and
// "datarsm"). On a case-sensitive file system such a name is resolved
// case-insensitively when its exact spelling does not exist.
//
// Returns `path` itself when it exists; otherwise the path with every
// component that exists under another spelling replaced by that spelling.
// When some component exists in no spelling, the rest is kept as given (so
// the result can still be used to create the file). "." and ".." are kept.
QString resolvePathCase(const QString &path);

// True when the path, resolved as above, names an existing file / folder.
bool fileExistsAnyCase(const QString &path);
bool folderExistsAnyCase(const QString &path);
