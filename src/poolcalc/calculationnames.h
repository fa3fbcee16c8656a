#pragma once

#include <QString>
#include <QStringList>

// The names of the calculation's boxes, option lists, controls, tab strips
// and texts. The values are the names the offer file and the command line
// use; code names a box or list only through these constants, so a misspelt
// name does not compile.

// clang-format off
#define ORVAK_POOL_BOX_NAMES(X) \
    X(ceSS) X(ceSsCocuk) X(ceSSMasaj) X(cePB) X(ceilkdebi) X(cessnew) X(cessnewc) X(cessnewm) \
    X(ceYedekPompa) X(ceFH) X(ceDEBI) X(ceFA) X(cefhnew) X(ceDengeTanki) X(ceNozulm2) \
    X(ceNozul) X(ceVakumNozulu) X(ceBetonAraParcasi) X(ceSicaklikFarki) X(ceRejimeGirmeSuresi) \
    X(ceIsiticiSure) X(ceIsiticiKapasite) X(ceOran1) X(ceDebi1) X(cehiz1) X(ceBoru1) X(ceUz1) \
    X(ceHat1) X(ceMinHat1) X(ceBoruFiyat1) X(ceOran2) X(ceDebi2) X(cehiz2) X(ceBoru2) X(ceUz2) \
    X(ceHat2) X(ceMinHat2) X(ceBoruFiyat2) X(ceOran3) X(ceDebi3) X(cehiz3) X(ceBoru3) X(ceUz3) \
    X(ceHat3) X(ceMinHat3) X(ceBoruFiyat3) X(ceOran4) X(ceDebi4) X(cehiz4) X(ceBoru4) X(ceUz4) \
    X(ceHat4) X(ceMinHat4) X(ceBoruFiyat4) X(ceCOran2) X(cecDebi2) X(cechiz2) X(cecBoru2) \
    X(cecUz2) X(cecHat2) X(cecminhat2) X(cecBoruFiyat2) X(cecoran3) X(cecdebi3) X(cechiz3) \
    X(cecBoru3) X(ceCUz3) X(cecHat3) X(cecminhat3) X(cecBoruFiyat3) X(cemOran2) X(cemDebi2) \
    X(cemhiz2) X(cemBoru2) X(cemUz2) X(cemHat2) X(cemminhat2) X(cemBoruFiyat2) X(cemOran3) \
    X(cemDebi3) X(cemhiz3) X(cemBoru3) X(cemUz3) X(cemHat3) X(cemminhat3) X(cemBoruFiyat3) \
    X(ceTAMiktar) X(ceTAFiyat) X(ceizgara) X(cekose45) X(cekose90) X(ceprofil) X(ceSevReg) \
    X(ceDipSuz) X(cecdipsuz) X(cemdipsuz) X(ceDTDipSuz) X(ceKuvars1) X(ceKuvars2) X(ceKuvars3) \
    X(ceAntrasit) X(ceZeolit) X(ceLamba1) X(ceLamba2) X(ceLamba3) X(ceLamba4) X(ceLamba5) \
    X(ceTrafo1) X(ceTrafo2) X(ceTrafo3) X(ceTrafo4) X(ceTrafo5) X(ceMerdiven1) X(ceMerdiven2) \
    X(ceMerdiven3) X(ceMerdiven4) X(ceMerdiven5) X(ceDS1) X(ceDS2) X(ceDS3) X(ceDS4) X(ceDS5) \
    X(ceDP1) X(ceDP2) X(ceDP3) X(ceFlok) X(ceVana1) X(ceVana2) X(ceVana3) X(ceVana4) X(ceVana5) \
    X(ceVana6) X(ceVana7) X(ceVana8) X(ceVana9) X(ceVana10) X(cevh1) X(cevh2) X(cevh3) X(cevh4) \
    X(cevp1) X(cevp2) X(cevp3) X(cevp4) X(cevd1) X(cevd2) X(cevd3) X(cevf1) X(cevi1) X(cevi2) \
    X(cevhc1) X(cevhc2) X(cevhc3) X(cevhc4) X(cevhm1) X(cevhm2) X(cevhm3) X(cevhm4) \
    X(ceSupurge) X(ceHortum1) X(ceHortum2) X(ceFirca) X(ceKepce) X(ceSap1) X(ceSap2) X(cevadap) \
    X(cevkonik) X(cehkelepce) X(cevhadap) X(ceKPano) X(ceDPompa) X(ceUDoran) X(ceTLKUR) \
    X(ceind)

#define ORVAK_POOL_LIST_NAMES(X) \
    X(cbYedekPompa) X(cbFiltre) X(cbBesleme) X(cbTAGider) X(cbHavuzAcik) X(cbIsitici) \
    X(cbIsiticiMode) X(cbDS) X(cbDSB2) X(cbDSB3) X(cbDSB4) X(cbDSB5) X(cbPARA) X(cbind) \
    X(cbindtur) X(cbvf1) X(cbIhracat) X(cbKDV) X(cbMekanikTek) X(cbElkTek) X(Resim)

#define ORVAK_POOL_CONTROL_NAMES(X) \
    X(lblDegisti) X(lblFlokKapasite) X(btnProforma) X(btnIzgara) X(btnLinerBeton) \
    X(btnTasmaDegistir) X(btnVD1) X(btnVF1) X(btnISITICISEC) X(cornerProfileRow) \
    X(filterValveRow) X(pageBorular) X(pipeRow1) X(pipeRow4) X(pipeRowsChild) \
    X(pipeRowsMassage) X(valvesChild) X(valvesMassage) X(tabBoruCaplari) X(verticalDrains) \
    X(drain7) X(drain8) X(drain9) X(drain10) X(section12) X(section29) X(ceFiyat1) \
    X(lbDPKap)

#define ORVAK_POOL_TAB_NAMES(X) \
    X(kuvars) X(lamba) X(dezenfeksiyon) X(vana) X(merdiven)

#define ORVAK_POOL_TEXT_NAMES(X) \
    X(edTakip) X(Memo1) X(Memo2) X(Memo3) X(Memo4) X(Memo5) X(Memo6) X(Memo7) X(Memo8) X(edDS1) \
    X(edDS2) X(edDS3) X(edDS4) X(edDS5)

// clang-format on

#define ORVAK_POOL_NAME_CONSTANT(n) static inline const QString n = u"" #n ""_s;
#define ORVAK_POOL_NAME_ENTRY(n) n,

namespace pool
{

using Qt::Literals::StringLiterals::operator""_s;

// Numeric boxes (`boxDefinitions()`).
struct BoxName {
    ORVAK_POOL_BOX_NAMES(ORVAK_POOL_NAME_CONSTANT)
    static const QStringList &all()
    {
        static const QStringList names{ORVAK_POOL_BOX_NAMES(ORVAK_POOL_NAME_ENTRY)};
        return names;
    }
};

// Option lists and check boxes (`listDefinitions()`), and the report's
// picture box (`Resim`) that the offer file keeps with them.
struct ListName {
    ORVAK_POOL_LIST_NAMES(ORVAK_POOL_NAME_CONSTANT)
    static const QStringList &all()
    {
        static const QStringList names{ORVAK_POOL_LIST_NAMES(ORVAK_POOL_NAME_ENTRY)};
        return names;
    }
};

// Controls whose caption, visibility or enabled state the calculation keeps.
struct ControlName {
    ORVAK_POOL_CONTROL_NAMES(ORVAK_POOL_NAME_CONSTANT)
    static const QStringList &all()
    {
        static const QStringList names{ORVAK_POOL_CONTROL_NAMES(ORVAK_POOL_NAME_ENTRY)};
        return names;
    }
};

// The tab strips of the tabbed pages.
struct TabName {
    ORVAK_POOL_TAB_NAMES(ORVAK_POOL_NAME_CONSTANT)
    static const QStringList &all()
    {
        static const QStringList names{ORVAK_POOL_TAB_NAMES(ORVAK_POOL_NAME_ENTRY)};
        return names;
    }
};

// Free texts of the calculation (tracking code, side-document memos,
// disinfection descriptions).
struct TextName {
    ORVAK_POOL_TEXT_NAMES(ORVAK_POOL_NAME_CONSTANT)
    static const QStringList &all()
    {
        static const QStringList names{ORVAK_POOL_TEXT_NAMES(ORVAK_POOL_NAME_ENTRY)};
        return names;
    }
};

// The description text of disinfection option `option` (0..4).
inline const QString &disinfectionTextName(int option)
{
    static const QString names[] = {TextName::edDS1, TextName::edDS2, TextName::edDS3,
                                    TextName::edDS4, TextName::edDS5};
    return names[option];
}

// The list that merges disinfection option `option` (1..4) with the ones
// before it.
inline const QString &disinfectionMergeListName(int option)
{
    static const QString names[] = {QString(), ListName::cbDSB2, ListName::cbDSB3, ListName::cbDSB4,
                                    ListName::cbDSB5};
    return names[option];
}

} // namespace pool

#undef ORVAK_POOL_NAME_CONSTANT
#undef ORVAK_POOL_NAME_ENTRY
