#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// Hands a web or mail address over to the desktop (the browser, the mail
// program); returns whether it could be handed over.
using UrlOpener = std::function<bool(const QUrl &)>;

// The address of a web link as handed to the browser, or nothing when the
// text is no http or https address: a link text never opens a local file or
// starts another program.
std::optional<QUrl> webAddressUrl(const QString &address);

// The mailto address of a new mail to `address` with `subject` (none when
// empty). The address is one path: its own "?" or "&" adds no header fields.
QUrl mailAddressUrl(const QString &address, const QString &subject);
