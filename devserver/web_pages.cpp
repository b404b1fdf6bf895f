// Static pages of the development backend. The teacher console is plain HTML with
// a little JavaScript that calls the /teacher/api/ endpoints.
#include "web_pages.h"

namespace devserver {

namespace {

// Shared by all three pages, since page() puts it into each head. The direct children of main
// become grid cells at least 360px wide: a 1200px window leaves 1152px inside the padding, enough
// for three columns (3 * 360 + 2 * 20 = 1120) but not four. The script writes the class names
// code, muted, secondary and danger into the HTML it generates, so renaming one here means
// changing it there too.
const char kStyle[] = R"CSS(
body { font-family: "Noto Sans CJK SC", "PingFang SC", "Microsoft YaHei", sans-serif; margin: 0;
       background: #FEF7FF; color: #1D1B20; }
header { background: #6750A4; color: #fff; padding: 14px 24px; font-size: 20px; }
header small { opacity: .8; font-size: 13px; margin-left: 12px; }
main { display: grid; grid-template-columns: repeat(auto-fit, minmax(360px, 1fr)); gap: 20px; padding: 20px 24px;
       align-items: start; }
section { background: #fff; border-radius: 10px; box-shadow: 0 1px 3px rgba(0,0,0,.15); padding: 14px 18px;
          margin-bottom: 16px; }
h2 { font-size: 16px; margin: 0 0 10px; color: #6750A4; }
button { background: #6750A4; color: #fff; border: 0; border-radius: 6px; padding: 7px 14px; margin: 3px 4px 3px 0;
         font-size: 14px; cursor: pointer; }
button.secondary { background: #E8DEF8; color: #1D192B; }
button.danger { background: #B3261E; }
input, select, textarea { font: inherit; padding: 5px 8px; border: 1px solid #79747E; border-radius: 6px; }
textarea { width: 100%; box-sizing: border-box; }
.code { font-size: 28px; letter-spacing: 4px; font-weight: bold; color: #B3261E; }
.muted { color: #49454F; font-size: 13px; }
ul { padding-left: 20px; margin: 6px 0; }
li { margin: 4px 0; }
#log li { font-family: monospace; font-size: 13px; }
.pill { display: inline-block; padding: 2px 10px; border-radius: 10px; background: #E8DEF8; }
)CSS";

// The ids tie this markup to kTeacherScript, which looks elements up by them; rename both sides
// together. The unit boxes and the set list start empty and are filled by loadSets(), while the
// placeholder texts stand until the first refresh. The fields custom, error and index are never
// written by refresh(), so half-typed input survives its one-second rhythm. The status buttons
// send 0 to 3, the positions in statusNames. The raw string needs its HTML delimiter because the
// onclick attributes contain a parenthesis followed by a quote, which would end a plain one.
const char kTeacherBody[] = R"HTML(
<header>澄枫教育 · 教师控制台<small>开发用后端，仅本机访问</small></header>
<main>
<div>
  <section>
    <h2>登录码</h2>
    <button id="issue" onclick="issueCode()">生成登录码</button>
    <div id="codes" class="muted">尚未生成登录码</div>
  </section>
  <section>
    <h2>连接状态 <span id="status" class="pill"></span></h2>
    <button class="secondary" onclick="post('status', {status: 0})">0 未连接</button>
    <button class="secondary" onclick="post('status', {status: 1})">1 教师端已连接</button>
    <button class="secondary" onclick="post('status', {status: 2})">2 教师端断开</button>
    <button onclick="post('status', {status: 3})">3 匹配成功</button>
  </section>
  <section>
    <h2>答题计时</h2>
    <button onclick="post('timer', {command: 'start'})">开始</button>
    <button class="secondary" onclick="post('timer', {command: 'pause'})">暂停</button>
    <button class="secondary" onclick="post('timer', {command: 'stop'})">停止</button>
    <button class="secondary" onclick="post('timer', {command: 'reset'})">重置</button>
  </section>
  <section>
    <h2>发送错误</h2>
    <input id="error" style="width:62%" value="网络不稳定，请稍候">
    <button class="danger" onclick="post('error', {message: val('error')})">发送错误</button>
  </section>
</div>
<div>
  <section>
    <h2>随机选题</h2>
    <div id="units"></div>
    <button onclick="offerUnits()">发起随机选题</button>
  </section>
  <section>
    <h2>下发试题</h2>
    <select id="set"></select>
    <button onclick="sendSet()">下发所选题组</button>
    <p class="muted">或自拟试题（每行一题）：</p>
    <textarea id="custom" rows="3" placeholder="请输入试题，每行一题"></textarea>
    <button class="secondary" onclick="sendCustom()">下发自拟试题</button>
  </section>
  <section>
    <h2>指向题目</h2>
    <div id="pointers" class="muted">尚未下发试题</div>
    <input id="index" type="number" min="0" value="0" style="width:80px">
    <button class="secondary" onclick="post('animate', {index: Number(val('index'))})">指向第 N 题（从 0 开始）</button>
  </section>
</div>
<div>
  <section>
    <h2>已加入的学生</h2>
    <ul id="students"><li class="muted">暂无学生加入</li></ul>
    <div class="muted">收到心跳：<span id="beats">0</span> 次</div>
  </section>
  <section>
    <h2>学生消息</h2>
    <ul id="log"><li class="muted">暂无消息</li></ul>
  </section>
  <section>
    <h2>操作结果</h2>
    <div id="result" class="muted">—</div>
  </section>
</div>
</main>
)HTML";

// Buttons go through post(), which reports the result and refreshes at once instead of waiting for
// the next tick. The first chained refresh follows loadSets(), so picked ids can be shown as
// names. Since show() writes innerHTML, text from replies passes through esc() first.
// seenSelections lets only a growing number of picks change the set list; otherwise each tick
// would undo the teacher's own choice. Ids are compared as strings, so 3 matches "3". Codes show
// the last five, last one first; 125 seconds left reads as 2 minutes 5 seconds. Question buttons
// send the zero-based index but display it plus one.
const char kTeacherScript[] = R"JS(
const statusNames = ['未连接', '教师端已连接', '教师端断开', '匹配成功'];
let sets = [];
let seenSelections = 0;
function val(id) { return document.getElementById(id).value; }
function show(id, html) { document.getElementById(id).innerHTML = html; }
function esc(text) {
  return String(text).replace(/[&<>"']/g, c => ({'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;'}[c]));
}
async function call(method, path, body) {
  const options = {method, headers: {'Content-Type': 'application/json'}};
  if (body !== undefined) options.body = JSON.stringify(body);
  const reply = await fetch('/teacher/api/' + path, options);
  const envelope = await reply.json();
  if (method === 'POST')
    show('result', envelope.code === 0 ? '成功：' + esc(path) : '失败：' + esc(envelope.msg));
  return envelope;
}
function post(path, body) { return call('POST', path, body).then(refresh); }
async function issueCode() { await post('code', {}); }
function expire(code) { post('code/expire', {code}); }
function offerUnits() {
  const chosen = sets.filter(s => document.getElementById('unit-' + s.id).checked)
                     .map(s => ({id: s.id, name: s.name}));
  if (chosen.length === 0) { show('result', '请至少选择一个题组'); return; }
  post('units', {units: chosen});
}
function sendSet() { post('questions', {set_id: Number(val('set'))}); }
function sendCustom() {
  const lines = val('custom').split('\n').map(l => l.trim()).filter(l => l.length > 0);
  if (lines.length === 0) { show('result', '请先输入试题'); return; }
  post('questions', {questions: lines});
}
function setName(id) {
  const set = sets.find(s => String(s.id) === String(id));
  return set ? set.name : '未知题组';
}
async function loadSets() {
  sets = (await call('GET', 'sets')).data || [];
  show('units', sets.map(s => '<label><input type="checkbox" id="unit-' + s.id + '" checked> ' + esc(s.name) +
                               '</label><br>').join(''));
  show('set', sets.map(s => '<option value="' + s.id + '">' + esc(s.name) + '</option>').join(''));
}
async function refresh() {
  const reply = await fetch('/teacher/api/state');
  const state = (await reply.json()).data;
  show('status', esc(state.status + ' ' + (statusNames[state.status] || '')));
  const codes = state.codes.slice(-5).reverse();
  show('codes', codes.length === 0 ? '尚未生成登录码' : codes.map(c =>
    '<div><span class="code">' + esc(c.code) + '</span> ' +
    (c.expired ? '<span class="muted">已过期</span>'
               : '<span class="muted">' + Math.floor(c.expires_in_s / 60) + ' 分 ' + (c.expires_in_s % 60) +
                 ' 秒后过期</span> <button class="danger" onclick="expire(\'' + esc(c.code) + '\')">使其过期</button>') +
    '</div>').join(''));
  show('students', state.students.length === 0 ? '<li class="muted">暂无学生加入</li>' : state.students.map(s =>
    '<li>' + esc(s.name) + ' · 登录码 ' + esc(s.code) + ' · ' + esc(s.joined_s_ago) + ' 秒前加入</li>').join(''));
  document.getElementById('beats').textContent = state.heartbeats;
  show('log', state.messages.length === 0 ? '<li class="muted">暂无消息</li>' : state.messages.slice().reverse().map(m => {
    if (m.type === 'select_done')
      return '<li>学生抽中题组：' + esc(setName(m.message)) + '（id ' + esc(m.message) + '）</li>';
    return '<li>' + esc(JSON.stringify(m)) + '</li>';
  }).join(''));
  // A new pick by a student preselects that set for sending.
  const picks = state.messages.filter(m => m.type === 'select_done');
  if (picks.length > seenSelections) {
    seenSelections = picks.length;
    const picked = String(picks[picks.length - 1].message);
    if (sets.some(s => String(s.id) === picked))
      document.getElementById('set').value = picked;
  }
  const questions = state.last_questions || [];
  show('pointers', questions.length === 0 ? '尚未下发试题' : questions.map((q, i) =>
    '<div><button class="secondary" onclick="post(\'animate\', {index: ' + i + '})">指向</button> ' +
    (i + 1) + '. ' + esc(q.title === undefined ? '(无标题)' : q.title) + '</div>').join(''));
}
loadSets().then(refresh);
setInterval(refresh, 1000);
)JS";

// Title, body and script are inserted as they are, without escaping, so callers must pass finished
// HTML and JavaScript; here they pass only constants from this file. A script containing a closing
// script tag would end its element early.
QByteArray page(const char *title, const QByteArray &body, const QByteArray &script = {})
{
    // The literals' bytes are appended without conversion, so they have to be UTF-8 for the
    // declared charset to hold. The declaration stands before the title, the first text that
    // depends on it.
    QByteArray html = "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
                      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>";
    html += title;
    html += "</title><style>";
    // Inlined, so a page needs no second request for its styles.
    html += kStyle;
    html += "</style></head><body>";
    html += body;
    // Comes after the body so that the elements the script looks up by id already exist when it
    // starts. Pages without a script get no empty element.
    if (!script.isEmpty())
        html += "<script>" + script + "</script>";
    html += "</body></html>\n";
    return html;
}

} // namespace

QByteArray indexPage()
{
    // The links are absolute paths, so they must agree with the routes under which the console and
    // the guide are served.
    return page("澄枫教育 开发后端",
                "<header>澄枫教育 · 开发后端</header><main><section><h2>入口</h2><ul>"
                "<li><a href=\"/teacher\">教师控制台</a>：发放登录码、控制面试进程</li>"
                "<li><a href=\"/guide\">用户手册</a></li></ul>"
                "<p class=\"muted\">学生端的接口、文档存储和对话通道都由本服务提供，仅监听本机地址。</p>"
                "</section></main>");
}

QByteArray teacherPage()
{
    // Body and script are both char arrays that convert to QByteArray, so swapping them would
    // still compile.
    return page("教师控制台 · 澄枫教育", kTeacherBody, kTeacherScript);
}

// The limits named in the text, such as the six-digit login code, two test rounds and 20
// characters, are plain prose tied to no constant; when the client's rules change, this text has
// to be edited by hand.
QByteArray guidePage()
{
    // One div wraps all five sections, so the grid sees a single cell and the chapters stay
    // stacked in reading order instead of spreading over columns.
    return page("用户手册 · 澄枫教育学生端",
                "<header>澄枫教育学生端 · 用户手册</header><main><div>"
                "<section><h2>一、登录</h2><p>输入老师发给你的个人密码和图片中的验证码，点击“登入”。"
                "验证码每次只能使用一次，看不清时点击图片可以更换。</p></section>"
                "<section><h2>二、面试模拟</h2><p>在“面试模拟”页输入老师提供的六位登录码并点击“连接”。"
                "老师会控制答题计时、发起随机选题并下发试题，当前讨论的题目会高亮显示。</p></section>"
                "<section><h2>三、讲义与题本</h2><p>在“讲义学习”中搜索并点击讲义，左侧显示章节目录，"
                "右侧显示文档；读到最后一页会自动进入下一节。“题本学习”中的题本可以展开查看分册。</p></section>"
                "<section><h2>四、题库</h2><p>“澄枫AI题库”可按岗位题目或专业题目出题，点击“换一换”获取新题；"
                "“专业题库”按分类分页浏览，每道题可以评分一次。</p></section>"
                "<section><h2>五、其他</h2><p>“心理测试”最多完成两轮；“设置”中可以填写不超过20字的工作内容。</p>"
                "</section></div></main>");
}

} // namespace devserver
