// Seeded question books, the psychology questionnaire and the interview question sets.
#include "seed_data.h"

namespace devserver::seed {

namespace {

// A null major or a missing count leaves the optional empty, which bookJson sends as null. The
// file path comes from the id, so book 101 gets "books/B101.pdf" and ids must be unique across
// books and sub-books. The form of the children stays at the struct's default unless a helper
// below changes it.
Book book(int id, const char *name, const char *major, std::optional<int> count, bool withFile)
{
    Book b;
    b.id = id;
    b.name = QString::fromUtf8(name);
    // Without the test a null major would still fill the optional, and the client would not
    // receive null.
    if (major)
        b.majorName = QString::fromUtf8(major);
    b.questionsNumber = count;
    if (withFile)
        b.filePath = QStringLiteral("books/B%1.pdf").arg(id);
    return b;
}

// Sets the form together with the list, because bookJson goes by childrenForm and does not look at
// whether the list has entries.
Book withChildren(Book parent, QList<Book> children)
{
    parent.childrenForm = Book::Children::List;
    parent.children = std::move(children);
    return parent;
}

// Makes the book send an empty "Children" array. Books 3 and 6 use it, so clients meet that form
// in the ordinary list.
Book withEmptyChildren(Book b)
{
    b.childrenForm = Book::Children::EmptyList;
    return b;
}

} // namespace

// Built at the first call and kept until the program ends, so callers may hold on to the
// reference. Sub-book ids are the parent's id times 100 plus a running number: 12 has 1201 and
// 1202.
const QList<Book> &books()
{
    // A parent's count is typed in, not added up. It now equals the sum of its sub-books, as in 25
    // + 20 = 45 for book 5, so change both together.
    static const QList<Book> list = {
        withChildren(book(1, "结构化面试题本（2024版）", "行政管理", 120, true),
                     {book(101, "第一册 综合分析", "行政管理", 40, true),
                      book(102, "第二册 组织管理", "行政管理", 40, true),
                      book(103, "第三册 应急应变", "行政管理", 40, true)}),
        withChildren(book(2, "无领导小组讨论题本", "市场营销", 36, true),
                     {book(201, "开放式问题", "市场营销", 12, true), book(202, "两难式问题", "市场营销", 12, true),
                      book(203, "资源争夺式问题", "市场营销", 12, true)}),
        withEmptyChildren(book(3, "国企面试题本", "行政管理", 80, true)),
        book(4, "银行面试题本", "金融学", 60, true),
        // A folder of sub-books with no document of its own.
        withChildren(book(5, "公安招警专业题本", "法学", 45, false),
                     {book(501, "公安基础知识", "法学", 25, true), book(502, "警务实战情景", "法学", 20, true)}),
        withEmptyChildren(book(6, "教师招聘题本", "学前教育", 50, true)),
        book(7, "医疗卫生题本", "护理学", 55, true),
        withChildren(book(8, "财会专业题本", "会计学", 64, true),
                     {book(801, "基础会计", "会计学", 32, true), book(802, "财务管理", "会计学", 32, true)}),
        book(9, "计算机专业题本", "计算机科学与技术", 48, true),
        book(10, "法律专业题本", "法学", 52, true),
        // The count is not known yet.
        book(11, "时政热点题本", nullptr, std::nullopt, true),
        withChildren(book(12, "选调生面试题本", "行政管理", 30, true),
                     {book(1201, "省直选调", "行政管理", 15, true), book(1202, "定向选调", "行政管理", 15, true)}),
        book(13, "事业单位题本", "行政管理", 70, true),
        book(14, "军队文职题本", nullptr, 40, true),
    };
    return list;
}

// The order here is the order in which pull asks, and submit takes the length of this list as the
// length of a pass. Adding a question therefore makes each pass longer without any change to the
// routes.
const QList<PsychologyQuestion> &psychologyQuestions()
{
    // The lambda runs once, when the static is first initialised, and later calls return the
    // finished list.
    static const QList<PsychologyQuestion> list = [] {
        QList<PsychologyQuestion> out;
        auto add = [&](const char *q, const char *a, const char *b, const char *c) {
            PsychologyQuestion item;
            // Ids run from 1 in the order of the calls, so inserting a question in the middle
            // renumbers all that follow.
            item.id = int(out.size()) + 1;
            item.question = QString::fromUtf8(q);
            item.answerA = QString::fromUtf8(a);
            item.answerB = QString::fromUtf8(b);
            // A null pointer leaves the answer out, while an empty text is stored and sent as
            // such. Both end up with two valid choices in submit.
            if (c)
                item.answerC = QString::fromUtf8(c);
            out.append(item);
            // Points into the list, so it holds only until the next append, which may move the
            // entries. The one caller that uses it sets its flag at once.
            return &out.last();
        };
        add("在陌生的环境中，你通常会？", "主动与他人交流，尽快熟悉环境", "先观察一段时间，再慢慢融入",
            "独自待着，等别人来找我");
        add("面对突如其来的工作压力，你的第一反应是？", "列出任务清单，逐项解决", "先找人倾诉，缓解情绪",
            "感到焦虑，难以集中精力");
        // Only two answers, the third sent as an empty text.
        add("当你的意见与领导不一致时，你会？", "找合适的时机私下沟通", "服从安排，保留意见", "");
        add("你如何看待工作中的失败？", "是积累经验的机会", "会沮丧一阵子，但能调整过来", "很难释怀，容易自责");
        add("在团队合作中，你更常扮演的角色是？", "组织协调者", "具体执行者", "提出想法的人");
        // Only two answers, the third left out.
        add("遇到不公平的对待，你会？", "通过正当渠道反映", "默默忍受", nullptr);
        add("你的睡眠质量通常如何？", "很好，很少失眠", "一般，偶尔失眠", "较差，经常失眠");
        // Only two answers, the third sent as null.
        add("面试前一晚，你通常的状态是？", "平静，按计划休息", "有些紧张，但能入睡", nullptr)->answerCNull = true;
        return out;
    }();
    return list;
}

// Built once, like the lists above. Sets differ in length: 102 has four questions and the others
// three, so code that walks them must go by the size of each list. Ids 101 to 103 also occur among
// the sub-books, so an id alone does not tell which kind of entry is meant.
const QList<QuestionSet> &questionSets()
{
    // Entries are filled by position, first the id, then the title and the question texts, so they
    // must follow the member order of QuestionSet.
    static const QList<QuestionSet> list = {
        {101,
         QStringLiteral("综合分析专项（第一套）"),
         {QStringLiteral("有人说“躺平”是年轻人对压力的无声抵抗，你怎么看？"),
          QStringLiteral("某地推行“一网通办”，但部分老年人办事反而更难了，谈谈你的看法。"),
          QStringLiteral("请结合实际，谈谈你对“基层减负”的理解。")}},
        {102,
         QStringLiteral("组织管理专项（第二套）"),
         {QStringLiteral("单位要开展一次反诈宣传进社区活动，交由你负责，你如何组织？"),
          QStringLiteral("领导让你牵头做一次关于青年干部成长的调研，你会怎么开展？"),
          QStringLiteral("请你组织一次新入职人员的座谈会，谈谈你的工作思路。"),
          QStringLiteral("如果让你策划一场“书香机关”读书分享会，你会怎么做？")}},
        {103,
         QStringLiteral("应急应变专项（第三套）"),
         {QStringLiteral("你在窗口值班时，一位群众情绪激动地指责办事效率低，你怎么处理？"),
          QStringLiteral("活动现场突然停电，参会群众议论纷纷，作为负责人你怎么办？"),
          QStringLiteral("暴雨导致辖区多处积水，群众求助电话不断，你会如何应对？")}},
        {104,
         QStringLiteral("人际关系专项（第四套）"),
         {QStringLiteral("同事经常把自己的工作推给你，影响了你的工作进度，你怎么办？"),
          QStringLiteral("你提出的方案被领导否定了，而同事的类似方案却被采纳，你怎么看待？"),
          QStringLiteral("新来的同事对工作流程不熟悉，多次出错，你会怎么帮助他？")}},
    };
    return list;
}

} // namespace devserver::seed
