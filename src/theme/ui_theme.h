#pragma once
// Colour roles of the application theme (the toolkit's default light scheme), and
// every other colour a screen paints, each named for what it colours. Screens take
// their colours from here only, so that one file shows the whole palette.
#include <QColor>

// The sidebar entries' icon tints.
struct EntryTints
{
    QColor interview;
    QColor lecture;
    QColor note;
    QColor selfResearch;
    QColor aiBank;
    QColor psychology;
    QColor settings;
    QColor userGuide;
    QColor untinted; // an entry made without a tint of its own
};

// The low layers' own pieces, which the theme fills at start-up.
struct OverlayColors
{
    QColor hintToast;     // the styled hint's box
    QColor plainToast;    // the plain toast's box
    QColor toastShadow;   // each ring of the hint's soft shadow
    QColor toastText;     // text and icon of both
    QColor dialogBarrier; // dims what lies beneath a modal dialog
    QColor focusRing;     // around the control that has keyboard focus...
    QColor focusHalo;     // ...with a light edge outside it, seen on dark grounds
};

// The home frame: head menu, sidebar, fold handle, tab bar avatar, landing cards.
struct HomeColors
{
    QColor rowHovered;    // ink over a sidebar row or the fold handle under the mouse
    QColor rowPressed;    // ...and while pressed
    QColor foldShadow;    // the fold handle's drop shadow
    QColor avatarHovered; // ink over the app bar's avatar
    QColor avatarPressed;
    QColor menuText;  // the head menu's greeting
    QColor cardTitle; // landing card texts
    QColor cardSubtitle;
    QColor cardNoPicture; // a landing card whose picture is missing
    QColor cardVeil;      // a landing card's highlight at level 1 (hovered); level 2 doubles its alpha
    EntryTints entries;   // sidebar icons
    QColor interviewCard; // landing cards' accent bars
    QColor lectureCard;
    QColor noteCard;
    QColor psychologyCard;
};

// Shared controls of src/component.
struct ControlColors
{
    QColor ringDefault; // a progress ring given no colour
    QColor starFilled;  // star rating
    QColor starEmpty;
    QColor watermark;      // the exam code written over documents
    QColor rouletteFace;   // the draw button's face
    QColor rouletteShadow; // each of its shadow's layers
    QColor rouletteMark;   // its icon, spinner and label
    QColor pagerLabel;     // the page buttons over the lecture table
    QColor pagerBorder;
    QColor pagerHovered;
    QColor pagerPressed;
    QColor pagerDisabled;       // a disabled page button's text and border: faded, not red
    QColor pagerDisabledBorder; // (red on the table's blue could hardly be read)
    QColor searchButtonText;
    QColor searchButtonHovered;
    QColor searchButtonPressed;
    QColor searchHint;
    QColor searchBorder;
    QColor tableSelected;
    QColor tableHeader;
    QColor tableHeaderText;
    QColor tableText;
    QColor tableLine;
    QColor scrollHandle; // every scroll bar on a light ground
    QColor scrollHandleHovered;
};

// The document viewer and its dialogs.
struct DocumentColors
{
    QColor backdrop;         // behind the pages (lectures and question books alike)
    QColor fullScreenGround; // around the full-screen page
    QColor onBackdrop;       // a failure's text on the backdrop
    QColor emptyText;        // "请选择一个文件"
    QColor zoomCard;         // the zoom buttons' card
    QColor zoomHovered;
    QColor zoomPressed;
    QColor zoomShadow;
    QColor scrollHandle; // the scroll bars over the backdrop
    QColor scrollHandleHovered;
    QColor errorText;     // the error dialog's message
    QColor errorShadow;   // ...and its drop shadow
    QColor findHit;       // a find hit over the page
    QColor findCurrent;   // the current hit
    QColor outlineMarked; // the outline's entry of the page on show
};

// Dialogs' buttons and the update dialog.
struct DialogColors
{
    QColor textButtonHovered; // a flat primary-coloured button's ground
    QColor textButtonPressed;
    QColor updateAccent;  // the update dialog's icon and filled button
    QColor updateError;   // its download failure
    QColor onFilled;      // text on its filled button
    QColor progressTrack; // its progress bar's track
};

// The interview screen.
struct InterviewColors
{
    QColor pageVeil;          // under the background picture
    QColor questionHighlight; // the question the teacher points at
    QColor questionInner;     // the inner box of a question
    QColor questionText;
    QColor waitingText;
    QColor timerTitle;    // "答题时间" and the digits
    QColor timerUsed;     // the time used once it ends
    QColor timerGround;   // the digits' box
    QColor infoLabel;     // "登录码:" and "连接状态："
    QColor infoRule;      // the line above the connection row
    QColor infoStatus;    // the connection state
    QColor buttonGround;  // the gradient buttons' bottom colour
    QColor buttonTop;     // ...and top
    QColor buttonPressed; // ink over a pressed gradient button
    QColor buttonHovered;
    QColor connectLabel;
    QColor disconnectLabel;
    QColor busyButton; // the connect button while connecting
    QColor busyLabel;
    QColor codeText;
    QColor codeHint;
    QColor codeOutline;
};

// The psychology questionnaire.
struct PsychologyColors
{
    QColor answer;   // an answer button's fill
    QColor onAnswer; // its text
    QColor cardShadow;
    QColor note; // the note and the thanks
    QColor done; // the completion tick
};

// Lectures and question books.
struct StudyColors
{
    QColor lectureGround;   // behind the lecture page's panes
    QColor chapterSelected; // the selected chapter's name, and the empty tree's text
    QColor chapterSelectedGround;
    QColor chapterText;
    QColor fileIcon;     // a document in the tree
    QColor folderIcon;   // a folder's fold mark
    QColor tableSpinner; // the lecture table's spinner
    QColor bookGround;   // behind the question-book page's panes
    QColor bookSelected;
    QColor bookHovered;
    QColor bookLine;
    QColor bookText;
    QColor unfold; // a book's unfold box
    QColor unfoldHovered;
    QColor bookHeader;
    QColor bookHeaderLine;
};

// The work-content settings and the user guide.
struct ToolColors
{
    QColor onSave;       // the save button's text and spinner
    QColor fieldOutline; // a settings field without focus or error
    QColor guideShadow;
    QColor guideAccent; // the badge's icon and the open button
    QColor onGuideAccent;
    QColor guideBadge; // the badge's ground
    QColor guideError; // the error view's icon
    QColor guideMuted; // the empty view's icon and the link icon
    QColor guideMutedText;
    QColor guideStrip;  // behind the address
    QColor snackGround; // the snack bar (the scheme's inverse surface)
    QColor snackText;
};

// A strong tone for buttons, selected texts and badges, and a soft one for grounds.
struct BankAccent
{
    QColor strong;
    QColor soft;
};

// The two question banks.
struct BankColors
{
    BankAccent aiBank;       // purple
    BankAccent selfResearch; // blue
    QColor panelBorder;      // panels' outline and the rule under the tabs
    QColor cardBorder;
    QColor onBadge; // the number badge's text, a filled button's text and icon
    QColor answer;  // the answer's tick, caption
    QColor answerGround;
    QColor answerBorder;
    QColor answerText;
    QColor muted; // unselected and disabled texts
    QColor error;
    QColor categoryGround; // the category tag
    QColor categoryText;
    QColor hideHovered;       // "隐藏答案"'s ground under the mouse
    QColor iconButtonHovered; // an icon-only action's ground under the mouse
    QColor tabHovered;
    QColor pageLabel;
    QColor pagerDisabled; // their disabled text and icon
    QColor pagerDisabledBorder;
    QColor pagerDisabledGround;
    QColor typeBorder;
    QColor typeUnderline;
    QColor typeHovered;
};

class UiTheme
{
public:
    static QColor primary();
    static QColor onPrimary();
    static QColor onBackground();
    static QColor onBackgroundCopy(double d = 0.6);
    static QColor border();
    static QColor getTextColor(bool selected);
    static QColor getOnPrimary(bool selected);

    // Further roles of the same scheme that screens use.
    static QColor surface();
    static QColor card(); // white grounds: cards, panels, fields, menus, table rows
    static QColor icon();
    static QColor error();
    static QColor lineOverPicture(); // the dividing line under a page's title, over its picture
    static QColor placeholder();     // a field's hint while it is empty

    // Each area's colours.
    static const OverlayColors &overlay();
    static const HomeColors &home();
    static const ControlColors &controls();
    static const DocumentColors &document();
    static const DialogColors &dialogs();
    static const InterviewColors &interview();
    static const PsychologyColors &psychology();
    static const StudyColors &study();
    static const ToolColors &tools();
    static const BankColors &banks();
};
