#pragma once
// The home frame's study tools, in one table: the sidebar's rows, the tabs they
// open, the landing cards and the tests all read it, so each label, icon and tint
// is written once (features.cpp).
#include "app/home/sidebar/sidebar_tree.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>

class QWidget;

enum class FeatureId { Exam, Lecture, Note, SelfResearch, AiBank, Psychology, Settings, UserGuide };

struct Feature
{
    FeatureId id;
    QString label; // the sidebar row's text and the identity of its tab
    QString icon;  // Material icon name
    QColor tint;   // the icon's colour while its row is not selected
    // Makes the tool's page; called when the tab is first opened, never before.
    std::function<QWidget *()> makePage;
};

// The sidebar's tools in display order.
const QList<Feature> &features();
const Feature &feature(FeatureId id);

// An entry of the tool with a new page and no tint, as a landing card opens it;
// `label` replaces the tool's own (the question-book card opens "查看题本").
SidebarTreePtr newFeatureEntry(FeatureId id, const QString &label = {});

// A card of the landing tab: the tool it opens and how it looks.
struct LandingCard
{
    const char *name; // object name suffix: feature_card_{name}
    FeatureId opens;
    QString tabLabel; // the tab the card opens: the tool's label unless it has its own
    QString image;    // resource path of the card's picture
    QColor accent;
    QString subtitle;
    const Feature &tool() const { return feature(opens); }
};
const QList<LandingCard> &landingCards();

// The landing tab, opened first and not in the sidebar.
inline const QString kLandingLabel = QStringLiteral("数据分析");
