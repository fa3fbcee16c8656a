#pragma once

#include "foundation/store/store.h"

#include <QWidget>

class QLabel;
class QProgressBar;

// The maintenance window shown while a damaged table is repaired: no border,
// centred, caption "Bakım işlemleri"; the first line names the table, the
// second shows "%<percent> : <step>", the bar moves from 0 to 100. It lives for
// the whole run; install it with setRepairProgress().
// Form name: TFBAKIM.
class MaintenanceWindow final : public QWidget, public RepairProgress
{
public:
    explicit MaintenanceWindow(QWidget *parent = nullptr);

    void begin(const QString &firstLine) override;
    void progress(int percent, const QString &stepText) override;
    void end() override;

    QString firstLine() const;
    QString secondLine() const;
    int percent() const;

private:
    QLabel *m_first;
    QLabel *m_second;
    QProgressBar *m_bar;
};
