#pragma once

// A mail layer that records what it was handed and answers a chosen result.

#include "platform/mailclient.h"

#include <QList>

class FakeMailClient final : public platform::MailClient
{
public:
    int answer = platform::kMailSuccess;
    QList<platform::MailMessage> sent;
    platform::MailResult send(const platform::MailMessage &message, bool) override
    {
        sent << message;
        return platform::mailResult(answer);
    }
};
