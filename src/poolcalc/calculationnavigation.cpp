// The wizard's sections: shown, hidden, done, and moving between them.
#include "poolcalc/calculationstate.h"
#include "poolcalc/calculationboxes.h"
#include "poolcalc/equipmentroles.h"
#include "poolcalc/disinfectionselection.h"
#include "poolcalc/filters.h"
#include "poolcalc/pipes.h"
#include "poolcalc/pumps.h"
#include "poolcalc/recordbytes.h"

#include "foundation/cp1254.h"
#include "foundation/numfmt.h"
#include "foundation/text.h"
#include "poolcalc/prices.h"
#include "platform/dialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace pool
{

using namespace boxes;

// --------------------------------------------------------------------------
// Sections and navigation

bool CalculationState::sectionVisible(int section) const
{
    // Sections are numbered from 1 to kSectionCount, so slot 0 of m_sectionVisible is never read
    // here. A number outside that range counts as hidden rather than reading past the array.
    return section >= 1 && section <= kSectionCount && m_sectionVisible[size_t(section)];
}

// Besides marking the section visible, showing the Pipes section also shows its page. It enables
// each drain button only when its suction pipe box holds a positive size: ceBoru2 for the main
// drain, ceBoru1 for the balance tank, cecBoru2 for the child pool and cemBoru2 for the massage
// pool. A drain therefore cannot be chosen before its pipe is sized.
void CalculationState::showSection(int section)
{
    if (section < 1 || section > kSectionCount)
        return;
    m_sectionVisible[size_t(section)] = true;
    if (section == wizard::Pipes) {
        m_controlVisible.insert(ControlName::pageBorular, true);
        m_slotButtonEnabled[role::MainDrain] = box(BoxName::ceBoru2) > 0;
        m_slotButtonEnabled[role::BalanceTankDrain] = box(BoxName::ceBoru1) > 0;
        m_slotButtonEnabled[role::ChildDrain] = box(BoxName::cecBoru2) > 0;
        m_slotButtonEnabled[role::MassageDrain] = box(BoxName::cemBoru2) > 0;
    }
}

void CalculationState::hideSection(int section)
{
    if (section < 1 || section > kSectionCount)
        return;
    m_sectionVisible[size_t(section)] = false;
    if (section == wizard::Pipes) {
        m_controlVisible.insert(ControlName::pageBorular, false);
        // Disables every slot from MainDrain to BalanceTankDrain inclusive, so the drain roles
        // must stay contiguous in that range.
        for (int s = role::MainDrain; s <= role::BalanceTankDrain; ++s)
            m_slotButtonEnabled[size_t(s)] = false;
    }
}

bool CalculationState::sectionDone(int n) const
{
    // The range check runs before wizardSection(n), so an out-of-range number returns false
    // without building a section.
    return n >= 1 && n <= kSectionCount && wizardSection(n).done(*this);
}

QStringList CalculationState::stepListTexts() const
{
    QStringList out;
    const bool skimmers = m_params.hasSkimmers();
    for (int n = 1; n <= kSectionCount; ++n) {
        QString text;
        if (n == wizard::Overflow)
            text = skimmers ? u"Skimmer"_s : u"Taşma Izgarası"_s;
        else if (n == wizard::BalanceTankValves)
            text = skimmers ? u"Skimmer Vanası"_s : u"Denge Tankı Vanaları"_s;
        else
            text = toTurkishTitle(sectionHeading(n, skimmers).trimmed());
        // Each entry starts with the single character whose code point is the section number, not
        // its digit. Section 3, for example, gets QChar(3) in front of its heading.
        out << QString(QChar(n)) + text;
    }
    return out;
}

void CalculationState::goToSection(int index, bool onlyIfVisible)
{
    // The index here is zero-based (0 is section 1), unlike the other section methods. Back and
    // Next follow the position in the full list, not visibility. Index 0 disables Back, and index
    // kSectionCount-1 disables Next.
    if (index < 0 || index >= kSectionCount)
        return;
    if (onlyIfVisible && !sectionVisible(index + 1))
        return;
    m_currentSection = index + 1;
    m_backEnabled = index > 0;
    m_nextEnabled = index < kSectionCount - 1;
}

void CalculationState::next()
{
    // Scans forward for the first visible section and converts its number back to a zero-based
    // index. If no later section is visible, the current section stays.
    for (int s = m_currentSection + 1; s <= kSectionCount; ++s) {
        if (sectionVisible(s)) {
            goToSection(s - 1, false);
            return;
        }
    }
}

void CalculationState::back()
{
    // Mirror of next(): scans backwards to section 1. If nothing earlier is visible, nothing
    // moves.
    for (int s = m_currentSection - 1; s >= 1; --s) {
        if (sectionVisible(s)) {
            goToSection(s - 1, false);
            return;
        }
    }
}

} // namespace pool
