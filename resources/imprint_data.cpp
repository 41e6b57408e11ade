#include "resources/imprint_data.h"

#include "resources/ids.h"

namespace dovrek::res {
namespace {

constexpr std::uint32_t kLightGrey = Rgb(192, 192, 192);
constexpr std::uint32_t kBlack = Rgb(0, 0, 0);
constexpr std::uint32_t kWhite = Rgb(255, 255, 255);
constexpr std::uint32_t kDarkGrey = Rgb(128, 128, 128);

constexpr std::uint32_t kImprintColors[] = {
    kLightGrey, kBlack, kLightGrey, kWhite, kDarkGrey, 0, 0, kWhite, kDarkGrey, kWhite, kDarkGrey,
};

constexpr ImprintFont BoldTimes(int height) {
    return {"Times New Roman", height, 700, false, false, false};
}

constexpr ImprintProperties kIdleScreenImprints[] = {
    {IDC_IMPRINT1, "IDC_IMPRINT1", BoldTimes(-720), "DOVREK DESIGN 1", kImprintColors},
    {IDC_IMPRINT7, "IDC_IMPRINT7", BoldTimes(-435), "Kestovar", kImprintColors},
    {IDC_IMPRINT5, "IDC_IMPRINT5", BoldTimes(-360), "Halvorn", kImprintColors},
};

}  // namespace

std::span<const ImprintProperties> FindImprintProperties(int templateId) {
    if (templateId == IDD_IDLESCREEN)
        return kIdleScreenImprints;
    return {};
}

}  // namespace dovrek::res
