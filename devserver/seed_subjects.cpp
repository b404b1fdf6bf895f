// Seeded question banks: the AI bank's two pools and the categorised bank.
#include "seed_data.h"

#include <QHash>

namespace devserver::seed {

namespace {

// Makes up the question banks from phrase tables by plain arithmetic on ids, so every run yields
// the same questions, encryption flags and ratings. aiPool() fills the two AI pools from fixed
// pairs of question and answer, while makeCategorySubject() combines a template with phrases for
// the categorised bank. Both banks are built on first use and then only read.
// findCategorySubject() and seededRatings() reach the categorised bank by way of
// subjectCategories(), so a category must be in that list as well as in the size table of
// categorySubjects().
const char *const kJobs[] = {"社区工作者", "税务专员",   "乡镇综合岗", "银行客户经理", "法院书记员",     "医院行政岗",
                             "中学教师",   "街道网格员", "海关监管员", "统计调查员",   "国企人力资源岗", "应急管理岗"};
const char *const kSituations[] = {"上岗第一周就遇到群众集中投诉",   "手头三项紧急任务同时到期",
                                   "领导安排的工作与你的专业不对口", "一项政策在群众中引起误解",
                                   "同事之间因分工问题产生矛盾",     "需要在两天内完成一份调研报告",
                                   "办事群众因材料不全而情绪激动",   "单位推行新系统而老同事不愿使用",
                                   "你负责的活动报名人数远低于预期", "上级检查发现你所在科室台账不规范"};
const char *const kConcepts[] = {"高质量发展",     "新质生产力",   "营商环境优化",   "数字政府建设",
                                 "基层治理现代化", "乡村振兴战略", "依法行政",       "全过程人民民主",
                                 "绿色低碳转型",   "普惠金融",     "公共服务均等化", "安全生产责任制"};
const char *const kOperations[] = {"撰写一份会议纪要",       "办理一笔跨行转账业务", "处理一起邻里纠纷调解",
                                   "组织一次消防疏散演练",   "开展一次入户走访调查", "编制一份年度预算草案",
                                   "受理一件群众来信",       "核对一批报销票据",     "发布一条政务新媒体信息",
                                   "录入并审核一批统计数据", "接待一次上级调研",     "整理一份档案卷宗"};
const char *const kQuotes[] = {"功成不必在我，功成必定有我", "小事不做，大事难成", "为官避事平生耻",
                               "不积跬步，无以至千里",       "一枝一叶总关情",     "空谈误国，实干兴邦"};

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// One question of the categorised bank, its wording chosen by its category key.
Subject makeCategorySubject(int category, int index)
{
    static const char *const cates[] = {"fit_ability", "motivation", "professional", "operation", "comprehensive"};
    Subject s;
    s.category = category;
    // Category 3 starts at 3001. Past 1000 questions a category would run into the ids of the next
    // number: its 1001st would be 4001. The AI pools use 1001 and 2001 onwards in the same way, so
    // categories 1 and 2 would clash with them.
    s.id = category * 1000 + index + 1;
    s.cate = u(cates[index % 5]);
    // Shifts the phrases by category, so that equal indexes in two categories start from different
    // phrases. Index 5 of category 7 gives k = 12, which picks job 0 and situation 2.
    const int k = index + category;
    // The divisors here and below are the lengths of the phrase tables: 12, 10 for situations and
    // 6 for quotes. Change them together; a table shorter than its divisor would be read past its
    // end.
    const QString job = u(kJobs[k % 12]);
    if (s.cate == QLatin1String("fit_ability")) {
        const QString situation = u(kSituations[k % 10]);
        // The two-argument arg() fills both places in one pass, so text inserted for the first is
        // not searched for the second.
        s.title = QStringLiteral("假如你被录用为%1，%2，你会怎么做？").arg(job, situation);
        s.answer = QStringLiteral("参考思路：一是稳住局面，先回应关切、了解情况；二是分清轻重缓急，"
                                  "针对“%1”逐项落实并及时向领导汇报；三是事后复盘，完善制度，避免同类问题再次发生。")
                       .arg(situation);
    } else if (s.cate == QLatin1String("motivation")) {
        s.title = QStringLiteral("你为什么想从事%1工作？你的优势是什么？").arg(job);
        s.answer = QStringLiteral("参考思路：一是结合个人经历说明对%1岗位的认识和热爱；二是用具体事例说明"
                                  "与岗位相匹配的能力；三是表明扎根岗位、长期发展的决心。")
                       .arg(job);
    } else if (s.cate == QLatin1String("professional")) {
        const QString topic = u(kConcepts[k % 12]);
        s.title = QStringLiteral("请谈谈你对“%1”的理解，并结合%2岗位说明如何落实。").arg(topic, job);
        s.answer = QStringLiteral("参考思路：一是准确阐释“%1”的内涵与意义；二是分析当前面临的问题与挑战；"
                                  "三是结合%2岗位提出可操作的落实举措。")
                       .arg(topic, job);
    } else if (s.cate == QLatin1String("operation")) {
        const QString task = u(kOperations[k % 12]);
        s.title = QStringLiteral("请说明%1的主要步骤和注意事项。").arg(task);
        s.answer = QStringLiteral("参考思路：一是做好准备，明确依据与要求；二是按规范流程%1，关键环节留痕；"
                                  "三是做好收尾与反馈，确保程序合规、结果准确。")
                       .arg(task);
    } else {
        const QString quote = u(kQuotes[k % 6]);
        s.title = QStringLiteral("“%1”，请结合实际谈谈你的理解。").arg(quote);
        s.answer = QStringLiteral("参考思路：一是解读这句话的含义；二是联系现实中的正反事例展开论证；"
                                  "三是落脚到自身，谈谈今后如何践行。");
    }
    s.level = index % 3 == 0 ? QStringLiteral("困难") : QStringLiteral("中等");
    s.majorCode = QStringLiteral("03%1").arg(category, 2, 10, QLatin1Char('0'));
    s.tag = index % 2 == 0 ? QStringLiteral("2024真题") : QStringLiteral("模拟题");
    s.author = index % 2 == 0 ? QStringLiteral("刘老师") : QStringLiteral("周老师");
    s.belongYear = index % 2 == 0 ? QStringLiteral("2024") : QStringLiteral("2023");
    // Title and answer are encrypted independently, which gives all the combinations. The plain
    // title goes along when the id divides by 6. Id 3012 divides by 3, 4 and 6, so it has all
    // three flags.
    s.encryptTitle = s.id % 3 == 0;
    s.encryptAnswer = s.id % 4 == 0;
    s.plainTitleToo = s.encryptTitle && s.id % 2 == 0;
    // Zero to eight ratings of 3 to 5 stars each. Id 3012 gets 21084 % 9 = 6 ratings, 3, 4, 5, 3,
    // 4, 5, with the sum 24. An id divisible by 9, such as 3006, gets none and its sum stays 0, so
    // an average has to allow for a count of zero.
    s.otherRatings = (s.id * 7) % 9;
    for (int r = 0; r < s.otherRatings; ++r)
        s.otherRatingSum += 3 + (s.id + r) % 3;
    return s;
}

// Any type other than 1 yields the major pool; aiSubjects() is what keeps unknown types out.
QList<Subject> aiPool(int type)
{
    static const char *const postQuestions[][2] = {
        {"作为一名基层公务员，你如何理解“为人民服务”在日常工作中的体现？",
         "参考思路：从窗口服务、政策宣传、解决群众急难愁盼三个方面举例，落脚到耐心、细致、担当。"},
        {"如果你所在的社区要建立“老年食堂”，你会如何开展前期调研？",
         "参考思路：明确调研对象和内容，采用问卷、走访、座谈相结合，形成报告并提出选址、运营、补贴建议。"},
        {"面对网络上关于本单位的负面舆情，你作为工作人员会怎么处理？",
         "参考思路：及时核实情况，按程序上报，配合发布权威信息，针对问题整改并做好后续回应。"},
        {"领导交给你一项从未接触过的工作，你会怎么做？",
         "参考思路：主动请教、查阅资料，制定计划分步推进，过程中及时汇报，事后总结经验。"},
        {"请谈谈你对“干部要有担当”的理解。",
         "参考思路：担当是职责所在；要敢于直面矛盾、勇于破解难题；结合岗位谈如何做到守土有责。"},
        {"某项惠民政策知晓率不高，你会如何提高政策宣传效果？",
         "参考思路：分析原因，区分人群，线上线下结合，用群众听得懂的语言，建立反馈机制。"},
        {"你的工作方案被同事提出了很多质疑，你会如何回应？",
         "参考思路：虚心听取、理性分析，合理意见吸收完善，有分歧的地方用数据和事实沟通。"},
        {"单位要举办一次青年干部座谈会，你负责组织，谈谈你的思路。",
         "参考思路：明确主题和目的，做好人员、议程、场地安排，会中做好记录，会后形成成果并落实。"},
        {"如何看待“数字化转型让办事更方便，也让部分群众更不方便”？",
         "参考思路：肯定数字化成效，正视数字鸿沟，提出保留线下渠道、适老化改造、志愿帮办等措施。"},
        {"你在工作中发现同事违反了规定，你会怎么做？",
         "参考思路：先提醒劝阻，讲明利害；情节严重的按程序向上级反映；坚持原则与团结同事相统一。"},
        {"谈谈你对“调查研究是谋事之基、成事之道”的理解。",
         "参考思路：阐明调研的重要性，指出形式主义调研的问题，提出深入基层、解决实际问题的做法。"},
        {"如果群众到你的窗口办理的事项不属于你的职责范围，你怎么处理？",
         "参考思路：耐心解释，落实首问负责制，告知正确的办理部门和材料，必要时帮助联系。"},
    };
    static const char *const majorQuestions[][2] = {
        {"请解释会计核算中“权责发生制”与“收付实现制”的区别。",
         "参考思路：从确认收入费用的时点、适用单位、对利润的影响三方面比较，并举例说明。"},
        {"什么是商业银行的资本充足率？监管要求为什么重要？",
         "参考思路：资本与风险加权资产之比；衡量抵御风险能力；关系到存款人利益和金融稳定。"},
        {"请说明TCP三次握手的过程及其作用。",
         "参考思路：SYN、SYN+ACK、ACK三步；确认双方收发能力，同步初始序号，防止失效连接请求。"},
        {"行政复议和行政诉讼有什么区别？",
         "参考思路：受理机关不同、审查范围不同、程序和终局性不同，可结合具体案例说明。"},
        {"护理工作中如何预防住院患者跌倒？",
         "参考思路：入院评估高危因素，环境安全管理，加强巡视和宣教，发生后按流程处置并上报。"},
        {"混凝土裂缝产生的常见原因有哪些？如何预防？",
         "参考思路：温度、收缩、荷载、地基不均匀沉降等；从配合比、养护、构造措施和施工工艺预防。"},
        {"简述电力系统中无功补偿的作用。",
         "参考思路：提高功率因数，降低线损，稳定电压，提高设备利用率；常见方式为电容器、静止无功补偿器。"},
        {"幼儿园一日生活中如何渗透安全教育？",
         "参考思路：结合入园、游戏、进餐、午睡、离园等环节，用情景演练和儿歌故事等方式开展。"},
        {"新闻报道的真实性原则包括哪些方面？",
         "参考思路：事实要素真实、引语和背景真实、整体真实；采访核实、多方求证，杜绝合理想象。"},
        {"请用4P理论分析一款新产品的市场推广策略。",
         "参考思路：从产品定位、价格策略、渠道选择、促销方式四方面展开，并说明如何评估效果。"},
        {"什么是数据库事务的ACID特性？", "参考思路：原子性、一致性、隔离性、持久性，分别说明含义，并举转账的例子。"},
        {"审计中发现被审计单位存在大额现金收支，你会如何处理？",
         "参考思路：核实业务真实性，检查审批和原始凭证，评估内部控制，必要时扩大审计范围并如实报告。"},
    };
    QList<Subject> out;
    // Both tables must have the same number of rows. Only then do they share one array type that
    // the reference can bind to; with different lengths they would decay to pointers and the loop
    // below would not compile.
    const auto &rows = type == 1 ? postQuestions : majorQuestions;
    int index = 0;
    for (const auto &row : rows) {
        Subject s;
        s.id = type * 1000 + (++index);
        s.title = u(row[0]);
        s.answer = u(row[1]);
        s.cate = type == 1 ? QStringLiteral("fit_ability") : QStringLiteral("professional");
        s.level = QStringLiteral("中等");
        // The major pool counts up from 0301, one code per question, while the post pool shares a
        // single code.
        s.majorCode = type == 1 ? QStringLiteral("0000") : QStringLiteral("0%1").arg(300 + index);
        s.tag = QStringLiteral("AI生成");
        s.author = QStringLiteral("澄枫AI");
        s.belongYear = QStringLiteral("2024");
        // The first four questions cover every case: 1 has neither part encrypted, 2 both, 3 only
        // the answer, 4 only the title.
        s.encryptTitle = index % 2 == 0;
        s.encryptAnswer = index % 3 != 1;
        out.append(s);
    }
    return out;
}

} // namespace

const QList<Subject> &aiSubjects(int type)
{
    static const QList<Subject> post = aiPool(1);
    static const QList<Subject> major = aiPool(2);
    static const QList<Subject> none;
    // All three operands are static lists of the same type, so the returned reference stays valid
    // and no list is copied.
    return type == 1 ? post : type == 2 ? major : none;
}

const QList<int> &subjectCategories()
{
    // The last category holds no questions yet.
    static const QList<int> list = {3, 7, 9, 11};
    return list;
}

const QList<Subject> &categorySubjects(int category)
{
    static const QHash<int, QList<Subject>> all = [] {
        // Question count per category. Category 11 gets an empty list of its own. Category 7 needs
        // at least six questions, because the one at index 5 is changed below; its title and
        // answer were already worded from the key it had, so only the key is lost.
        const QHash<int, int> sizes = {{3, 41}, {7, 12}, {9, 7}, {11, 0}};
        QHash<int, QList<Subject>> map;
        for (auto it = sizes.cbegin(); it != sizes.cend(); ++it) {
            QList<Subject> list;
            for (int i = 0; i < it.value(); ++i)
                list.append(makeCategorySubject(it.key(), i));
            map.insert(it.key(), list);
        }
        // One question whose category key is empty.
        map[7][5].cate.clear();
        return map;
    }();
    static const QList<Subject> none;
    const auto it = all.constFind(category);
    return it == all.cend() ? none : *it;
}

// Searches the categorised bank only, so an AI id such as 1001 gives nullptr. The pointer leads
// into the static lists and stays valid while the program runs; the caller does not own it.
const Subject *findCategorySubject(int id)
{
    for (int category : subjectCategories()) {
        for (const Subject &s : categorySubjects(category)) {
            if (s.id == id)
                return &s;
        }
    }
    return nullptr;
}

QList<QPair<int, int>> seededRatings(const QString &studentEmail)
{
    // The first three students have already rated a few questions.
    const int which = studentEmail.right(1).toInt();
    // Only the last character of the id counts. An empty id or one that ends in a non-digit
    // converts to 0 and so has no ratings, like the digits 0 and 4 to 9.
    if (which < 1 || which > 3)
        return {};
    QList<QPair<int, int>> out;
    for (int category : subjectCategories()) {
        for (const Subject &s : categorySubjects(category)) {
            // Every sixth question, with 1 to 5 stars. For student 1, id 3005 gives 3006 % 6 = 0
            // and 1 + 3006 % 5 = 2 stars. As the digit shifts the match, no question is rated by
            // two of the three students.
            if ((s.id + which) % 6 == 0)
                out.append({s.id, 1 + (s.id + which) % 5});
        }
    }
    return out;
}

} // namespace devserver::seed
