#pragma once

#include <QString>

using namespace Qt::StringLiterals;

// Rules of the catalogue browser's navigation that need no window: what a
// link click or a command link asks for, and whether the program may close.
namespace catalogue
{

// Subject of the mails started from a page's "mailto:" link.
inline const QString kPageMailSubject = u"ORVAK Ürün Kataloğu - 2008"_s;
// Subject of the mails started from the tool bar's mail button.
inline const QString kToolbarMailSubject = u"ORVAK Ürün Kataloğu 2008"_s;

struct LinkAction {
    enum Kind {
        None,    // left to the viewer (page anchors, ordinary links)
        Group,   // "[G]" + group code
        Product, // "[U]" + product code
        Mail,    // a "mailto:" target with an at sign
        Anchor,  // "#" + an anchor of the page shown
        Web,     // an "http:", "https:" or "www." address, for the browser
    };
    Kind kind = None;
    QString argument; // the code, the mail address, the anchor name or the web address

    bool operator==(const LinkAction &) const = default;
};

// What a click on a link of a catalogue page asks for.
LinkAction classifyLink(const QString &target);

struct CommandLink {
    enum Kind {
        None,
        Group,   // "G": the group view at the node with this code (trimmed)
        Online,  // "O": the online service
        Mail,    // "P": a new mail to the argument, no subject
        Product, // "U": the product page of the code (trimmed)
        Web,     // "İ": the argument as a web address
    };
    Kind kind = None;
    QString argument;

    bool operator==(const CommandLink &) const = default;
};

// The command links of the online service: the first character, upper-cased
// the Turkish way, selects the action; the rest is its argument.
CommandLink parseCommandLink(const QString &text);

// Whether the main window may close. A download of the online service holds
// the window open.
class ClosePermission
{
public:
    static inline const QString kWaitMessage =
        u"Lütfen Kapatma düğmesi aktif olana kadar bekleyiniz."_s;

    void setAllowed(bool allowed) { m_allowed = allowed; }
    bool isAllowed() const { return m_allowed; }

    // True when the window may close; otherwise the message to show.
    bool mayClose(QString *message) const
    {
        if (!m_allowed && message)
            *message = kWaitMessage;
        return m_allowed;
    }

private:
    bool m_allowed = true;
};

} // namespace catalogue
