/*
 * Keeps the palette as constants private to this source and hands it out by role. Single roles
 * come back by value from small functions, and some build on others: onBackground feeds
 * onBackgroundCopy, which feeds border and the unselected text colour. The colours of a screen
 * area come as one struct, filled on the first call for that area and returned by const reference
 * from then on. Nothing here changes a colour once it is set. The constants are initialised at
 * start-up, so a colour should be asked for once main runs, not from a global initialiser in
 * another source.
 */
#include "ui_theme.h"

// One scheme for light and dark system mode alike: the Material 3 baseline light
// scheme, which is what the toolkit's default theme gives.
namespace {
const QColor kPrimary(0x67, 0x50, 0xA4);
const QColor kOnPrimary(0xFF, 0xFF, 0xFF);
const QColor kSurface(0xFE, 0xF7, 0xFF);
const QColor kOnSurface(0x1D, 0x1B, 0x20);
const QColor kIcon(0x49, 0x45, 0x4F);
const QColor kError(0xB3, 0x26, 0x1E);

// The tones the screens use beside the scheme, by their Material palette names.
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kBlack(0, 0, 0);
// The packed form is 0xRRGGBB. This QColor constructor ignores the top byte and makes the colour
// opaque, so a translucent tone has to go through withAlpha, the four-number constructor or
// QColor::fromRgba.
const QColor kRed300(0xE57373);
const QColor kRed400(0xEF5350);
const QColor kRed500(0xF44336);
const QColor kRed700(0xD32F2F);
const QColor kPurple50(0xF3E5F5);
const QColor kPurple400(0xAB47BC);
const QColor kPurple500(0x9C27B0);
const QColor kPurple600(0x8E24AA);
const QColor kBlue50(0xE3F2FD);
const QColor kBlue400(0x42A5F5);
const QColor kBlue500(0x2196F3);
const QColor kBlue600(0x1E88E5);
const QColor kBlue700(0x1976D2);
const QColor kGreen50(0xE8F5E9);
const QColor kGreen100(0xC8E6C9);
const QColor kGreen400(0x66BB6A);
const QColor kGreen500(0x4CAF50);
const QColor kGreen800(0x2E7D32);
const QColor kAmber500(0xFFC107);
const QColor kOrange50(0xFFF3E0);
const QColor kOrange300(0xFFB74D);
const QColor kOrange500(0xFF9800);
const QColor kDeepOrange900(0xE65100);
const QColor kGrey50(0xFAFAFA);
const QColor kGrey100(0xF5F5F5);
const QColor kGrey200(0xEEEEEE);
const QColor kGrey300(0xE0E0E0);
const QColor kGrey400(0xBDBDBD);
const QColor kGrey500(0x9E9E9E);
const QColor kGrey600(0x757575);
const QColor kGrey700(0x616161);
const QColor kGrey800(0x424242);
const QColor kGrey900(0x212121);
const QColor kBlueGrey500(0x607D8B);
const QColor kOutline(0x79747E); // the scheme's outline
const QColor kInverseSurface(0x322F35);
const QColor kInverseOnSurface(0xF5EFF7);
const QColor kSecondaryContainer(0xE8DEF8);

// Tones that keep a designed colour's hue at a lower lightness, so that its text
// reads at 4.5:1 (WCAG AA) on the ground it is drawn on.
const QColor kBlue500Text(0x0B76CC);       // #2196F3 with white text on it
// Each tone in this group is tuned to the ground named beside it. Changing that ground, or using
// the tone on a darker one, means working out the contrast again.
const QColor kBlue700Text(0x176CC0);       // #1976D2 on its light blue ground
const QColor kGrey500Text(0x686868);       // #9E9E9E on white and light tints
const QColor kGrey500OnPicture(0x636363);  // ...and on the psychology page's picture
// #757575 on pure white gives about 4.6:1, just over the limit, so it has no room for a tinted
// ground; kGrey500Text is darker for that reason.
const QColor kGreyHint(0x757575);          // #999999 / #9E9E9E hints on white
const QColor kOrange500Text(0x9E5E00);     // #FF9800 on white and the timer's ground
// White on this tone comes to about 3.5:1, enough for large text but short of the 4.5:1 that
// smaller text needs.
const QColor kOrange500Large(0xC77700);    // #FF9800 under large white text (3:1)
const QColor kRed500Text(0xE51B0D);        // #F44336 on white
const QColor kRed700OnTint(0xCD2B2B);      // #D32F2F on its own 10 % tint
const QColor kDeepOrange900Text(0xC24400); // #E65100 on light orange
const QColor kBlueGrey500Text(0x4A616B);   // #607D8B on white and the button's gold
const QColor kConnectText(0xB32900);       // #FF4F1A on the button's gold

// Takes its colour by value, so the shared constant passed in stays opaque. The alpha (0 to 255)
// replaces the old one instead of scaling it: 26 gives about 10 %.
QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}
// A translucent black darkens whatever lies beneath, so one value serves grounds of different
// colours; black(138) covers them at about 54 %.
QColor black(int alpha)
{
    return withAlpha(kBlack, alpha);
}
QColor white(int alpha)
{
    return withAlpha(kWhite, alpha);
}
} // namespace

QColor UiTheme::primary()
{
    return kPrimary;
}
QColor UiTheme::onPrimary()
{
    return kOnPrimary;
}
QColor UiTheme::onBackground()
{
    return kOnSurface;
}

// Gives the text colour at opacity d, which should lie between 0 and 1 because setAlpha takes 0 to
// 255. The default 0.6 becomes alpha 153.
QColor UiTheme::onBackgroundCopy(double d)
{
    QColor c = onBackground();
    // The cast drops the fraction: 0.5 gives 127.5 and so 127, where rounding would give 128.
    c.setAlpha(int(d * 255)); // integer part, as the opacity rule says
    return c;
}

// Alpha 51, so the line takes on some of its ground: over white it shows as about (210, 209, 210).
QColor UiTheme::border()
{
    return onBackgroundCopy(0.2);
}
// Selection changes only the opacity: full when selected, 60 % otherwise.
QColor UiTheme::getTextColor(bool selected)
{
    return selected ? onBackground() : onBackgroundCopy();
}
// Unlike getTextColor, both results are opaque; the selected one is white and needs a dark ground
// such as primary().
QColor UiTheme::getOnPrimary(bool selected)
{
    return selected ? onPrimary() : onBackground();
}
QColor UiTheme::surface()
{
    return kSurface;
}
QColor UiTheme::card()
{
    return kWhite;
}
QColor UiTheme::icon()
{
    return kIcon;
}
QColor UiTheme::error()
{
    return kError;
}
QColor UiTheme::placeholder()
{
    return kIcon; // the scheme's on-surface-variant
}
QColor UiTheme::lineOverPicture()
{
    return white(128);
}

const OverlayColors &UiTheme::overlay()
{
    // Built once, on the first call, which C++ makes thread-safe; the reference stays valid until
    // the program exits. The initialisers must follow the member order of the struct, and a member
    // left out would be an invalid QColor. The other area tables work the same way.
    static const OverlayColors colours{
        .hintToast = black(191),
        .plainToast = black(166),
        .toastShadow = black(9),
        .toastText = kWhite,
        .dialogBarrier = black(138),
        .focusRing = kPrimary,
        .focusHalo = kWhite,
    };
    return colours;
}

const HomeColors &UiTheme::home()
{
    // Pressed inks are stronger than hovered ones, 30 against 12 and 40 against 18, so a press
    // shows on top of the hover. The card veil starts at alpha 10, which leaves room for level 2
    // to double it to 20.
    static const HomeColors colours{
        .rowHovered = black(12),
        .rowPressed = black(30),
        .foldShadow = black(26),
        .avatarHovered = black(18),
        .avatarPressed = black(40),
        .menuText = kBlack,
        .cardTitle = kBlack,
        .cardSubtitle = black(153),
        .cardNoPicture = kGrey200,
        .cardVeil = black(10),
        .entries =
            {
                .interview = kOrange300,
                .lecture = kGreen400,
                .note = kBlue400,
                .selfResearch = kBlue700,
                .aiBank = kPurple400,
                .psychology = kPurple400,
                .settings = kGrey600,
                .userGuide = kBlue600,
                .untinted = kBlack,
            },
        .interviewCard = kRed500,
        .lectureCard = kBlue500,
        .noteCard = kBlue500,
        .psychologyCard = kPurple500,
    };
    return colours;
}

const ControlColors &UiTheme::controls()
{
    // The watermark's opacity is rounded, not cut as in onBackgroundCopy: 0.3 * 255 is 76.5 and
    // becomes 77.
    static const ControlColors colours{
        .ringDefault = kBlack,
        .starFilled = kAmber500,
        .starEmpty = kGrey400,
        .watermark = withAlpha(kGrey500, qRound(0.3 * 255)),
        .rouletteFace = kOrange500Large, // its bold 18 px label is large text
        .rouletteShadow = black(18),
        .rouletteMark = kWhite,
        .pagerLabel = kWhite,
        .pagerBorder = white(179),
        .pagerHovered = white(28),
        .pagerPressed = white(56),
        .pagerDisabled = white(110),
        .pagerDisabledBorder = white(64),
        .searchButtonText = kBlueGrey500Text,
        .searchButtonHovered = QColor(0xF1EEF6),
        .searchButtonPressed = QColor(0xE4E0EC),
        .searchHint = kGreyHint,
        .searchBorder = kOutline,
        .tableSelected = kBlue50,
        .tableHeader = QColor(0xF3F4F8),
        .tableHeaderText = black(222),
        .tableText = QColor(0x26395F),
        .tableLine = kGrey300,
        .scrollHandle = black(55),
        .scrollHandleHovered = black(95),
    };
    return colours;
}

const DocumentColors &UiTheme::document()
{
    // The find colours carry their alpha as the fourth number, 90 (about 35 %) and 150 (about 59
    // %), so the page's text shows through and the current hit stands out.
    static const DocumentColors colours{
        .backdrop = QColor(0x2F4F4F), // dark slate grey
        .fullScreenGround = kBlack,
        .onBackdrop = kWhite,
        .emptyText = QColor(0x90CAF9), // blue 200: the backdrop is dark
        .zoomCard = white(230),
        .zoomHovered = black(18),
        .zoomPressed = black(36),
        .zoomShadow = black(40),
        .scrollHandle = white(110),
        .scrollHandleHovered = white(170),
        .errorText = kRed500Text,
        .errorShadow = black(60),
        .findHit = QColor(255, 213, 0, 90),
        .findCurrent = QColor(255, 120, 0, 150),
        .outlineMarked = withAlpha(kPrimary, 40),
    };
    return colours;
}

const DialogColors &UiTheme::dialogs()
{
    // The button grounds are the primary colour at about 8 % and 16 %, faint enough for a label in
    // that same colour to stay readable. The accent is the darker blue because onFilled puts white
    // text on it.
    static const DialogColors colours{
        .textButtonHovered = withAlpha(kPrimary, 20),
        .textButtonPressed = withAlpha(kPrimary, 40),
        .updateAccent = kBlue500Text,
        .updateError = kRed500Text,
        .onFilled = kWhite,
        .progressTrack = kSecondaryContainer,
    };
    return colours;
}

const InterviewColors &UiTheme::interview()
{
    // timerUsed was tuned for timerGround, and the two connection labels for the gold of
    // buttonGround, so change each ground together with its text.
    static const InterviewColors colours{
        .pageVeil = white(179),
        .questionHighlight = QColor(0xEAF7FE),
        .questionInner = kGrey50,
        .questionText = kGrey900,
        .waitingText = QColor(0x383838),
        .timerTitle = kRed500,
        .timerUsed = kOrange500Text,
        .timerGround = QColor(0xFFF1E8),
        .infoLabel = QColor(0xFFFBC7),
        .infoRule = white(90),
        .infoStatus = kWhite,
        .buttonGround = QColor(0xFFD566),
        .buttonTop = kWhite,
        .buttonPressed = black(24),
        .buttonHovered = white(40),
        .connectLabel = kConnectText,
        .disconnectLabel = kBlueGrey500Text,
        .busyButton = kGreyHint,
        .busyLabel = kWhite,
        .codeText = kOrange500Text,
        .codeHint = kGreyHint,
        .codeOutline = QColor(0xFF0004),
    };
    return colours;
}

const PsychologyColors &UiTheme::psychology()
{
    // The answer fill and its white text form a contrast pair, and the note uses the grey tuned
    // for the picture behind it.
    static const PsychologyColors colours{
        .answer = kBlue500Text,
        .onAnswer = kWhite,
        .cardShadow = black(40),
        .note = kGrey500OnPicture,
        .done = kGreen500,
    };
    return colours;
}

const StudyColors &UiTheme::study()
{
    // bookHovered needs fromRgba because its top byte is the alpha: 0x1C is 28, about 11 %. The
    // plain constructor would drop it and paint an opaque dark blue over the row.
    static const StudyColors colours{
        .lectureGround = QColor(0x3F6EB5),
        .chapterSelected = kRed700OnTint,
        .chapterSelectedGround = withAlpha(kRed500, 26), // red at 10 %
        .chapterText = black(222),
        .fileIcon = kRed400,
        .folderIcon = kRed300,
        .tableSpinner = kWhite,
        .bookGround = QColor(0xE8EEF6),
        .bookSelected = kBlue50,
        .bookHovered = QColor::fromRgba(0x1C26395F),
        .bookLine = kGrey300,
        .bookText = black(222),
        .unfold = kGrey300,
        .unfoldHovered = QColor(0xD0D0D0),
        .bookHeader = kGrey100,
        .bookHeaderLine = kGrey300,
    };
    return colours;
}

const ToolColors &UiTheme::tools()
{
    // The muted icons keep the light grey, which reaches only about 2.7:1 on white; muted text has
    // the darker guideMutedText.
    static const ToolColors colours{
        .onSave = kOnPrimary,
        .fieldOutline = kBlack,
        .guideShadow = black(36),
        .guideAccent = kBlue500Text,
        .onGuideAccent = kWhite,
        .guideBadge = kBlue50,
        .guideError = kRed500,
        .guideMuted = kGrey500,
        .guideMutedText = kGrey700,
        .guideStrip = kGrey100,
        .snackGround = kInverseSurface,
        .snackText = kInverseOnSurface,
    };
    return colours;
}

const BankColors &UiTheme::banks()
{
    // Only the accent pair differs between the two banks; the remaining colours are shared. The
    // strong blue is tuned for the soft blue beside it, so adjust them as a pair.
    static const BankColors colours{
        .aiBank = {.strong = kPurple600, .soft = kPurple50},
        .selfResearch = {.strong = kBlue700Text, .soft = kBlue50},
        .panelBorder = QColor(0xECEBF0),
        .cardBorder = QColor(0xE7E5EE),
        .onBadge = kWhite,
        .answer = kGreen800,
        .answerGround = kGreen50,
        .answerBorder = kGreen100,
        .answerText = QColor(0x2F3B30),
        .muted = kGrey500Text,
        .error = kRed700,
        .categoryGround = kOrange50,
        .categoryText = kDeepOrange900Text,
        .hideHovered = black(12),
        .iconButtonHovered = black(14),
        .tabHovered = kGrey700,
        .pageLabel = kGrey800,
        .pagerDisabled = kGrey400,
        .pagerDisabledBorder = QColor(0xE6E6E6),
        .pagerDisabledGround = kGrey50,
        .typeBorder = black(18),
        .typeUnderline = black(30),
        .typeHovered = white(110),
    };
    return colours;
}
