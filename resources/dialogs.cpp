// Dialog templates in dialog units. The order of the controls in each table is the
// template order, which is also the tab order.
#include <iterator>

#include "engine/messages.h"
#include "resources/ids.h"
#include "resources/resource_types.h"

namespace dovrek::res {
namespace {

// Every row of kDialogs uses this face and size. Dialog units are measured from the dialog's font,
// so a change here rescales all the layouts below.
constexpr std::string_view kDialogFont = "MS Sans Serif";
constexpr int kDialogPointSize = 8;
// For the two windows without a title bar, the form and the idle screen; neither style has
// DS_CAPTION.
constexpr std::string_view kNoCaption = {};

// Static texts start a group, so a radio group before one ends there.
constexpr ControlTemplate Text(int id, std::string_view text, int x, int y, int cx,
                               unsigned style = CS_NONE) {
    // The height is fixed at 8 units, one line of text. The caller's style is added to CS_GROUP
    // and can't remove it, so a hidden text still ends a radio group.
    return {id, ControlKind::Static, text, x, y, cx, 8, CS_GROUP | style, {}};
}
constexpr ControlTemplate Text(std::string_view text, int x, int y, int cx,
                               unsigned style = CS_NONE) {
    // Many controls share IDC_STATIC, so a lookup by that id can't single one out. A text that
    // code has to find, show or reword needs its own id through the overload above.
    return Text(IDC_STATIC, text, x, y, cx, style);
}
constexpr ControlTemplate Edit(int id, int x, int y, int cx, int cy, unsigned style) {
    // The text starts empty and is filled at run time. No tab stop is implied: a caller that
    // leaves CS_TABSTOP out, as the read-only volumes in kDimensionsControls do, takes the edit
    // out of the tab order.
    return {id, ControlKind::Edit, {}, x, y, cx, cy, style, {}};
}
constexpr ControlTemplate Group(int id, std::string_view text, int x, int y, int cx, int cy) {
    // Carries no CS_GROUP, so a box listed after radio buttons does not end their group; the next
    // text does.
    return {id, ControlKind::GroupBox, text, x, y, cx, cy, CS_NONE, {}};
}
constexpr ControlTemplate Radio(int id, std::string_view text, int x, int y, int cx,
                                unsigned style = CS_NONE) {
    // The first button of a group passes CS_GROUP and the others follow it directly with no style.
    // DataExchange::Radio counts from that first one: with IDC_ACOUSTIC_COUPLED as firstId,
    // Isobaric is 1 and Acoustic/Isobaric is 2. Reordering the rows therefore changes the meaning
    // of the stored index.
    return {id, ControlKind::RadioButton, text, x, y, cx, 10, style, {}};
}
constexpr ControlTemplate Button(int id, std::string_view text, int x, int y, int cx, int cy) {
    return {id, ControlKind::PushButton, text, x, y, cx, cy, CS_TABSTOP, {}};
}
constexpr ControlTemplate DefButton(int id, std::string_view text, int x, int y, int cx, int cy) {
    // Differs from Button only in its kind, which makes it the target of Enter when no push button
    // has the focus. Keep to one per table, as all the tables here do.
    return {id, ControlKind::DefPushButton, text, x, y, cx, cy, CS_TABSTOP, {}};
}

constexpr unsigned kPopupDialog = DS_POPUP | DS_CAPTION | DS_SYSMENU | DS_MODALFRAME;
constexpr unsigned kIdleScreenStyle = DS_POPUP | DS_MODALFRAME | DS_VISIBLE;  // no caption

// --- About box -------------------------------------------------------------------------

constexpr ControlTemplate kAboutControls[] = {
    {IDC_STATIC, ControlKind::Icon, "2", 11, 17, 18, 20, CS_NONE, {}},
    Text("For information regarding upgrades", 52, 11, 114),
    Text("to this program, call or write:", 62, 20, 94),
    Text("Kestovar Acoustics Ltd.", 61, 42, 95),
    Text("1187 Halvorn Road", 71, 50, 75),
    Text("Tarnwick, Ontario, Canada", 57, 58, 103),
    Text("N4T 2K8", 94, 66, 29),
    Text("Tel (519) 555-0143", 73, 74, 70),
    Text("Fax (519) 555-0198", 74, 82, 68),
    Text("\xC2\xA9 1995 Kestovar", 80, 100, 58),
    DefButton(IDOK, "OK", 176, 6, 32, 14),
};

// --- Design form -----------------------------------------------------------------------

constexpr unsigned kFormEdit = CS_TABSTOP | CS_AUTOHSCROLL;
// Read-only but still a tab stop, so the user can reach a result with the keyboard and copy it.
constexpr unsigned kFormResult = kFormEdit | CS_READONLY;

// All edits of the form are 40 by 13 units. The default style is editable, also in the Results
// box: box volume, front box volume and gain accept input, and only the rows that pass kFormResult
// are locked.
constexpr ControlTemplate FormEdit(int id, int x, int y, unsigned style = kFormEdit) {
    return Edit(id, x, y, 40, 13, style);
}

// Labels reach up to their edit; units fill the rest of their group box.
constexpr int kParamLabelX = 9, kParamLabelCx = 60, kParamEditX = 70, kParamUnitX = 111,
              kParamUnitCx = 22;
// The columns must add up. Here the label ends at 153 + 51 = 204, the edit runs from 205 to 245,
// and the unit from 247 to 275, inside the group box's right edge at 149 + 128 = 277. Widening one
// column means moving those to its right.
constexpr int kResultLabelX = 153, kResultLabelCx = 51, kResultEditX = 205, kResultUnitX = 247,
              kResultUnitCx = 28;

// The wording also serves as the spoken name of the edit beside it, so a new label changes what a
// screen reader says.
constexpr ControlTemplate ParamLabel(int id, std::string_view text, int y) {
    return Text(id, text, kParamLabelX, y, kParamLabelCx);
}
// Left out for rows without a unit, such as the Q values and the counts.
constexpr ControlTemplate ParamUnit(int id, std::string_view text, int y) {
    return Text(id, text, kParamUnitX, y, kParamUnitCx);
}
// Give y per row rather than deriving it from the edit's: the offsets differ, from 0 for the box
// volume to 4 for the box frequency.
constexpr ControlTemplate ResultLabel(int id, std::string_view text, int y) {
    return Text(id, text, kResultLabelX, y, kResultLabelCx);
}
constexpr ControlTemplate ResultUnit(int id, std::string_view text, int y) {
    return Text(id, text, kResultUnitX, y, kResultUnitCx);
}
// Never shown: the form has no frequency-response display.
constexpr ControlTemplate Hidden(std::string_view text, int x, int y, int cx) {
    // These texts all get IDC_STATIC, so code can't show a single one by id. They still count in
    // the layout: the lowest row ends at 235 + 8 = 243, exactly the form's height.
    return Text(text, x, y, cx, CS_HIDDEN);
}

// The radio group of the Configuration box ends at the "Box Volume" label, the first control after
// it with CS_GROUP; the Results box in between has none. Calculate is the default button, so Enter
// in an edit triggers it.
constexpr ControlTemplate kFormControls[] = {
    Group(IDC_PARAMETERS_GROUP, "Parameters", 6, 1, 128, 146),
    ParamLabel(IDC_STATIC, "Volume (Vas):", 15),
    FormEdit(IDC_VAS, kParamEditX, 12),
    ParamUnit(IDC_STATIC, "cu. ft.", 15),
    ParamLabel(IDC_STATIC, "Resonance (Fs):", 31),
    FormEdit(IDC_FS, kParamEditX, 27),
    ParamUnit(IDC_STATIC, "Hz", 30),
    ParamLabel(IDC_STATIC, "Electrical Q (Qes):", 45),
    FormEdit(IDC_QES, kParamEditX, 42),
    ParamLabel(IDC_STATIC, "Speaker Q (Qts):", 60),
    FormEdit(IDC_QTS, kParamEditX, 57),
    ParamLabel(IDC_QTC_LABEL, "Cabinet Q (Qtc):", 74),
    FormEdit(IDC_QTC, kParamEditX, 72),
    ParamLabel(IDC_VENTDIAM_LABEL, "Vent Diam.:", 89),
    FormEdit(IDC_VENTDIAM, kParamEditX, 86),
    ParamUnit(IDC_VENTDIAM_UNIT, "in.", 89),
    ParamLabel(IDC_VENTCOUNT_LABEL, "Number of Vents:", 103),
    FormEdit(IDC_VENTCOUNT, kParamEditX, 101),
    ParamLabel(IDC_SVALUE_LABEL, "S Value:", 118),
    FormEdit(IDC_SVALUE, kParamEditX, 116),
    ParamLabel(IDC_F3L_LABEL, "3dB Rolloff (F3L):", 133),
    FormEdit(IDC_F3L, kParamEditX, 130),
    ParamUnit(IDC_F3L_UNIT, "Hz", 134),

    Group(IDC_STATIC, "Configuration", 6, 154, 128, 59),
    Text("Number of Speakers:", 12, 166, 69),
    FormEdit(IDC_SPEAKERCOUNT, 84, 164),
    Radio(IDC_ACOUSTIC_COUPLED, "Acoustic Coupled", 11, 178, 68, CS_GROUP | CS_TABSTOP),
    Radio(IDC_ISOBARIC, "Isobaric", 11, 188, 37),
    Radio(IDC_ACOUSTIC_ISOBARIC, "Acoustic/Isobaric", 11, 198, 69),

    Group(IDC_RESULTS_GROUP, "Results", 149, 2, 128, 113),
    ResultLabel(IDC_STATIC, "Box Volume: ", 14),
    FormEdit(IDC_BOXVOLUME, kResultEditX, 14),
    ResultUnit(IDC_STATIC, "cu. ft.", 17),
    ResultLabel(IDC_STATIC, "F3 Point:", 30),
    FormEdit(IDC_F3, kResultEditX, 28, kFormResult),
    ResultUnit(IDC_STATIC, "Hz", 30),
    ResultLabel(IDC_BOXFREQ_LABEL, "Box Frequency:", 46),
    FormEdit(IDC_BOXFREQ, kResultEditX, 42, kFormResult),
    ResultUnit(IDC_BOXFREQ_UNIT, "Hz", 46),
    ResultLabel(IDC_RIPPLE_LABEL, "Ripple:", 60),
    FormEdit(IDC_RIPPLE, kResultEditX, 56, kFormResult),
    ResultUnit(IDC_RIPPLE_UNIT, "dB", 60),
    ResultLabel(IDC_VENTLENGTH_LABEL, "Vent Length:", 73),
    FormEdit(IDC_VENTLENGTH, kResultEditX, 71, kFormResult),
    ResultUnit(IDC_VENTLENGTH_UNIT, "in.", 73),
    ResultLabel(IDC_FRONTBOXVOL_LABEL, "Front Box Vol.:", 87),
    FormEdit(IDC_FRONTBOXVOL, kResultEditX, 85),
    ResultUnit(IDC_FRONTBOXVOL_UNIT, "cu. ft.", 87),
    ResultLabel(IDC_GAIN_LABEL, "Gain:", 101),
    FormEdit(IDC_GAIN, kResultEditX, 99),
    ResultUnit(IDC_GAIN_UNIT, "dB", 102),

    DefButton(IDC_CALCULATE, "Calculate", 283, 6, 50, 14),
    Button(IDC_SUITABILITY, "Suitability...", 283, 22, 50, 14),

    Hidden("Frequency Response Curve:", 149, 116, 90),
    Hidden("6", 142, 122, 6),
    Hidden("0", 142, 139, 6),
    Hidden("-6", 139, 156, 9),
    Hidden("-12", 136, 173, 12),
    Hidden("-18", 136, 190, 12),
    Hidden("-24", 136, 207, 12),
    Hidden("-30", 136, 224, 12),
    Hidden("1", 150, 235, 6),
    Hidden("10", 190, 235, 10),
    Hidden("100", 230, 235, 14),
    Hidden("1000", 268, 235, 18),
};

// --- Box dimensions --------------------------------------------------------------------

constexpr unsigned kDialogEdit = CS_TABSTOP | CS_AUTOHSCROLL;

// Listed in tab order, not from top to bottom: width, height and length come first, then the unit
// radios and OK. The two volumes are drawn above but come later and have no tab stop, because the
// user can't type in them.
constexpr ControlTemplate kDimensionsControls[] = {
    Edit(IDC_WIDTH, 65, 68, 53, 13, kDialogEdit),
    Edit(IDC_HEIGHT, 65, 83, 53, 13, kDialogEdit),
    Edit(IDC_LENGTH, 65, 98, 53, 13, kDialogEdit),
    Radio(IDC_CUBICFEET, "cu. ft.", 123, 31, 35, CS_GROUP | CS_TABSTOP),
    Radio(IDC_CUBICINCHES, "cu. in.", 123, 43, 35),
    DefButton(IDOK, "OK", 129, 6, 50, 14),
    Edit(IDC_TARGETVOLUME, 65, 28, 54, 13, CS_READONLY),
    Edit(IDC_CURRENTVOLUME, 65, 43, 54, 13, CS_READONLY),
    Text("Target Volume:", 9, 30, 51),
    Text("Width (in.):", 24, 70, 38),
    Text("Height (in.):", 24, 85, 40),
    Text("Length (in.):", 24, 100, 41),
    Text("Current Volume:", 9, 45, 53),
};

// IDC_CUBICFEET, IDC_CUBICINCHES and IDOK also occur in kDimensionsControls. That works because
// controls are looked up within one window, so an id has to be unique only inside its own table.
constexpr ControlTemplate kVolumeControls[] = {
    Edit(IDC_VOLUME, 39, 10, 66, 13, kDialogEdit),
    Radio(IDC_CUBICFEET, "cu. ft.", 39, 26, 35, CS_GROUP | CS_TABSTOP),
    Radio(IDC_CUBICINCHES, "cu. in.", 39, 38, 35),
    DefButton(IDOK, "OK", 129, 6, 50, 14),
    Button(IDCANCEL, "Cancel", 129, 23, 50, 14),
    Text("Volume:", 10, 12, 27),
};

// --- Unit converter --------------------------------------------------------------------

constexpr ControlTemplate kConvertControls[] = {
    Edit(IDC_FEETINCHES_SOURCE, 43, 20, 40, 13, kDialogEdit),
    Edit(IDC_FEETINCHES_RESULT, 118, 20, 40, 13, kDialogEdit),
    Radio(IDC_FEET_TO_INCHES, "cu. ft. --> cu. in.", 57, 36, 65, CS_GROUP),
    Radio(IDC_INCHES_TO_FEET, "cu. in. --> cu. ft.", 57, 48, 65),
    Edit(IDC_LITERSFEET_SOURCE, 43, 80, 40, 13, kDialogEdit),
    Edit(IDC_LITERSFEET_RESULT, 118, 80, 40, 13, kDialogEdit),
    Radio(IDC_LITERS_TO_FEET, "liters --> cu. ft.", 57, 96, 65, CS_GROUP),
    Radio(IDC_FEET_TO_LITERS, "cu. ft. --> liters", 57, 108, 65),
    DefButton(IDOK, "OK", 13, 129, 50, 14),
    Group(IDC_STATIC, "cu. ft. <--> cu. in.", 13, 4, 153, 56),
    Text(IDC_FEETINCHES_SOURCE_UNIT, "cu. ft.", 20, 21, 22),
    Text(IDC_FEETINCHES_RESULT_UNIT, "cu. in.", 93, 21, 24),
    Group(IDC_STATIC, "liters <--> cu. ft.", 13, 64, 153, 56),
    Text(IDC_LITERSFEET_SOURCE_UNIT, "liters", 20, 82, 22),
    Text(IDC_LITERSFEET_RESULT_UNIT, "cu. ft.", 93, 82, 24),
};

// --- Attract screen --------------------------------------------------------------------

constexpr ControlTemplate Imprint(int id, std::string_view text, int x, int y, int cx, int cy) {
    // The last field is the class name under which the control's factory must be registered; the
    // other helpers leave it empty. The text is not a caption but a semicolon-separated string for
    // that factory to take apart, so keep its format when editing the wording.
    return {id, ControlKind::Custom, text, x, y, cx, cy, CS_TABSTOP | CS_CLIPSIBLINGS, "VBControl"};
}

// The imprints are tab stops and stand before OK, so they precede both buttons in the tab order.
// The second button sends ID_APP_ABOUT instead of a dialog result.
constexpr ControlTemplate kIdleScreenControls[] = {
    Imprint(IDC_IMPRINT1, "FPIMPRNT.VBX;fpVbImprint;DOVREK DESIGN 1", 50, 45, 246, 28),
    Imprint(IDC_IMPRINT7, "FPIMPRNT.VBX;fpVbImprint;Kestovar", 85, 82, 179, 21),
    Imprint(IDC_IMPRINT5, "FPIMPRNT.VBX;fpVbImprint;Halvorn", 13, 184, 175, 19),
    DefButton(IDOK, "OK", 290, 7, 50, 14),
    Button(ID_APP_ABOUT, "About....", 290, 23, 50, 14),
};

// --- Cabinet suitability ---------------------------------------------------------------

// OK comes first so that it takes the focus when the dialog opens.
constexpr ControlTemplate kSuitabilityControls[] = {
    DefButton(IDOK, "OK", 104, 6, 50, 14),
    Text("EBP:", 8, 9, 18),
    Edit(IDC_EBP, 28, 7, 50, 13, CS_TABSTOP | CS_AUTOHSCROLL | CS_READONLY),
    Text(IDC_VERDICT_SEALED, msg::kVerdictSealed, 8, 30, 146),
    Text(IDC_VERDICT_VENTED, msg::kVerdictVented, 8, 30, 146),
    Text(IDC_VERDICT_FLEXIBLE, msg::kVerdictFlexible, 8, 30, 146),
};

// One row per window: id, caption, position, size, font, style and control table. A new table
// can't be found until it has a row here. The size must cover its controls: in the suitability
// dialog the verdicts end at 30 + 8 = 38 of 48 units. Those three verdicts share one rectangle and
// none starts hidden, so the window has to show just one of them.
constexpr DialogTemplate kDialogs[] = {
    {IDD_ABOUTBOX, "About Vantrel", 34, 22, 217, 119, kDialogFont, kDialogPointSize, kPopupDialog,
     kAboutControls},
    {IDD_BACKVIEW, kNoCaption, 0, 0, 357, 243, kDialogFont, kDialogPointSize, DS_CHILD,
     kFormControls},
    {IDD_DIMENSIONS, "Calculate Dimensions", 0, 0, 185, 130, kDialogFont, kDialogPointSize,
     kPopupDialog, kDimensionsControls},
    {IDD_VOLUME, "Calculate Dimensions For Volume", 0, 0, 185, 57, kDialogFont, kDialogPointSize,
     kPopupDialog, kVolumeControls},
    {IDD_CONVERT, "Convert Units", 0, 0, 182, 148, kDialogFont, kDialogPointSize, kPopupDialog,
     kConvertControls},
    {IDD_IDLESCREEN, kNoCaption, 0, 0, 347, 211, kDialogFont, kDialogPointSize, kIdleScreenStyle,
     kIdleScreenControls},
    {IDD_SUITABILITY, "Cabinet Suitability", 0, 0, 162, 48, kDialogFont, kDialogPointSize,
     kPopupDialog, kSuitabilityControls},
};

}  // namespace

// The result points into a constant table that lasts as long as the program, which meets
// TemplateWindow's demand that the template outlive the window; callers must not free it. The
// table is initialised at compile time, so lookups work even while other files' globals are still
// being constructed.
const DialogTemplate* FindDialogTemplate(int id) {
    for (const DialogTemplate& d : kDialogs) {
        // The first match wins, so a second row with the same id would never be reached.
        if (d.id == id)
            return &d;
    }
    // An unknown id is answered with nullptr, so check the result before reading the template.
    return nullptr;
}

}  // namespace dovrek::res
