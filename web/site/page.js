// The page: every answer about a schedule comes from the package; this file only shows them.
import { init, importRules, preloadZones, Schedule, ScheduleError, zoneNames } from './schedconv/index.js';

const $ = (id) => document.getElementById(id);
const DAYS = ['Sunday', 'Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday'];
const viewerZone = Intl.DateTimeFormat().resolvedOptions().timeZone || 'UTC';
const state = { schedule: null, from: null, count: 10, view: 'schedule' };

function clock(minute) {
  const m = ((minute % 1440) + 1440) % 1440;
  return `${String(Math.floor(m / 60)).padStart(2, '0')}:${String(m % 60).padStart(2, '0')}`;
}

function offsetText(minutes) {
  const sign = minutes < 0 ? '-' : '+';
  const m = Math.abs(minutes);
  return `GMT${sign}${String(Math.floor(m / 60)).padStart(2, '0')}:${String(m % 60).padStart(2, '0')}`;
}

// The wall clock of an instant in the shown zone: { date 'YYYY-MM-DD', weekday 0-6, minute }.
const formatters = new Map();
function wallOf(instant, zone) {
  if (typeof zone === 'number') {
    const shifted = new Date(instant.getTime() + zone * 60000);
    return { date: shifted.toISOString().slice(0, 10), weekday: shifted.getUTCDay(),
      minute: shifted.getUTCHours() * 60 + shifted.getUTCMinutes() };
  }
  let format = formatters.get(zone);
  if (!format) {
    format = new Intl.DateTimeFormat('en-CA', { timeZone: zone, hourCycle: 'h23', year: 'numeric',
      month: '2-digit', day: '2-digit', hour: '2-digit', minute: '2-digit', weekday: 'short' });
    formatters.set(zone, format);
  }
  const parts = Object.fromEntries(format.formatToParts(instant).map((p) => [p.type, p.value]));
  const date = `${parts.year}-${parts.month}-${parts.day}`;
  return { date, weekday: new Date(`${date}T00:00:00Z`).getUTCDay(),
    minute: Number(parts.hour) * 60 + Number(parts.minute) };
}

// The schedule's zone as wallOf takes it, and its name.
function scheduleZone(s) {
  if (s.zone !== null) return { zone: s.zone, name: s.zone };
  if (s.gmtMinutes !== null) return { zone: s.gmtMinutes, name: offsetText(s.gmtMinutes) };
  return { zone: viewerZone, name: `local time (${viewerZone})` };
}

function shown(instant, zone) {
  const w = wallOf(instant, zone);
  return `${DAYS[w.weekday].slice(0, 3)} ${w.date} ${clock(w.minute)}`;
}

// What the spans say, in words.
function meaning(s) {
  const spans = s.spans;
  const every = s.interval % 60 === 0 ? `${s.interval / 60} hour(s)` : `${s.interval} minute(s)`;
  const first = DAYS[spans.firstDay - 1];
  const last = DAYS[(spans.firstDay - 1 + spans.openingDays - 1) % 7];
  const days = spans.openingDays === 1 ? `each ${first}` : spans.openingDays === 7 ? 'every day' : `each day from ${first} to ${last}`;
  const hours = Math.floor(spans.lengthMinutes / 60);
  const minutes = spans.lengthMinutes % 60;
  const length = `${hours ? `${hours} h` : ''}${hours && minutes ? ' ' : ''}${minutes ? `${minutes} min` : ''}`;
  const runs = spans.runs === 1 ? 'runs once, at the opening'
    : `runs every ${every}: ${spans.runs} runs, the last ${clock(spans.openMinute + spans.lastRunMinute)}`;
  return `Opens at ${clock(spans.openMinute)} on ${days}, in ${scheduleZone(s).name}, for ${length}, and ${runs}.`;
}

function setStatus(s, error, text) {
  const status = $('status');
  status.replaceChildren();
  status.className = error ? 'refused' : 'valid';
  if (error) {
    const quote = document.createElement('p');
    quote.className = 'quote';
    quote.append(text.slice(0, error.offset));
    const mark = document.createElement('mark');
    mark.textContent = error.length > 0 ? text.slice(error.offset, error.offset + error.length) : '\u2038';
    quote.append(mark, text.slice(error.offset + error.length));
    const why = document.createElement('p');
    why.className = 'reason';
    why.textContent = `Refused (${error.check}): ${error.message}`;
    status.append(why, quote);
    return;
  }
  const canonical = document.createElement('p');
  canonical.className = 'canonical';
  canonical.append('Canonical text: ');
  const code = document.createElement('code');
  code.textContent = s.text;
  canonical.append(code);
  const words = document.createElement('p');
  words.className = 'meaning';
  words.textContent = meaning(s);
  status.append(canonical, words);
}

function renderRuns() {
  const list = $('runs');
  list.replaceChildren();
  const s = state.schedule;
  if (!s) return;
  const zone = scheduleZone(s);
  for (const run of s.next(state.from, state.count)) {
    const item = document.createElement('li');
    const time = document.createElement('time');
    time.dateTime = run.toISOString();
    time.textContent = `${shown(run, zone.zone)} ${zone.name}`;
    const viewer = document.createElement('span');
    viewer.className = 'viewer';
    viewer.textContent = ` \u2014 ${shown(run, viewerZone)} your time (${viewerZone})`;
    item.append(time, viewer);
    list.append(item);
  }
  if (!list.children.length) {
    const item = document.createElement('li');
    item.textContent = 'No runs after this instant.';
    list.append(item);
  }
}

// The week of `from` in the shown zone, Monday to Sunday, in quarters of an hour of its wall
// clock: a quarter is open when a span is open at an instant showing it; quarters that no
// instant shows (a clock put forward) are marked, as are the runs.
function renderWeek() {
  const s = state.schedule;
  const holder = $('week');
  holder.replaceChildren();
  if (!s) return;
  const zone = state.view === 'viewer' ? viewerZone : scheduleZone(s).zone;
  const zoneName = state.view === 'viewer' ? `your zone (${viewerZone})` : scheduleZone(s).name;
  const start = wallOf(state.from, zone);
  const monday = new Date(`${start.date}T00:00:00Z`);
  monday.setUTCDate(monday.getUTCDate() - ((start.weekday + 6) % 7));
  const dates = [];
  for (let d = 0; d < 7; ++d) dates.push(new Date(monday.getTime() + d * 86400000).toISOString().slice(0, 10));
  const open = dates.map(() => new Array(96).fill(0));  // 0 unseen, 1 closed, 2 open
  const runs = dates.map(() => []);
  const from = monday.getTime() - 2 * 86400000;
  const until = monday.getTime() + 9 * 86400000;
  const changes = [];
  let previous = null;
  for (let t = from; t < until; t += 900000) {
    const at = new Date(t);
    const w = wallOf(at, zone);
    if (previous !== null && (w.minute - previous.minute + 1440) % 1440 !== 15 && dates.includes(w.date)) {
      changes.push(`${DAYS[w.weekday]} ${w.date}: the clock goes from ${clock(previous.minute + 15)} to ${clock(w.minute)}`);
    }
    previous = w;
    const day = dates.indexOf(w.date);
    if (day < 0) continue;
    const q = Math.floor(w.minute / 15);
    open[day][q] = Math.max(open[day][q], s.isActive(at) ? 2 : 1);
  }
  for (const ms of s.nextTimes(new Date(from), 16000)) {
    if (ms >= until) break;
    const w = wallOf(new Date(ms), zone);
    const day = dates.indexOf(w.date);
    if (day >= 0) runs[day].push(w.minute);
  }

  const svgNS = 'http://www.w3.org/2000/svg';
  const svg = document.createElementNS(svgNS, 'svg');
  svg.setAttribute('viewBox', '0 0 740 530');
  svg.setAttribute('role', 'img');
  svg.setAttribute('aria-labelledby', 'week-title week-desc');
  const title = document.createElementNS(svgNS, 'title');
  title.id = 'week-title';
  title.textContent = `The week of ${dates[0]} in ${zoneName}`;
  const desc = document.createElementNS(svgNS, 'desc');
  desc.id = 'week-desc';
  svg.append(title, desc);
  const lines = [];
  dates.forEach((date, d) => {
    const x = 40 + d * 100;
    const label = document.createElementNS(svgNS, 'text');
    label.setAttribute('x', x + 50);
    label.setAttribute('y', 16);
    label.setAttribute('class', 'day');
    label.textContent = `${DAYS[(d + 1) % 7].slice(0, 3)} ${date.slice(5)}`;
    svg.append(label);
    const stretches = [];
    for (let q = 0; q < 96; ++q) {
      const rect = document.createElementNS(svgNS, 'rect');
      rect.setAttribute('x', x);
      rect.setAttribute('y', 24 + q * 5);
      rect.setAttribute('width', 96);
      rect.setAttribute('height', 5);
      rect.setAttribute('class', open[d][q] === 2 ? 'open' : open[d][q] === 0 ? 'skipped' : 'closed');
      svg.append(rect);
      if (open[d][q] === 2 && (q === 0 || open[d][q - 1] !== 2)) stretches.push([q, q]);
      if (open[d][q] === 2) stretches[stretches.length - 1][1] = q;
    }
    for (const minute of runs[d]) {
      const mark = document.createElementNS(svgNS, 'rect');
      mark.setAttribute('x', x + 30);
      mark.setAttribute('y', 24 + minute / 3 - 0.5);
      mark.setAttribute('width', 36);
      mark.setAttribute('height', 1);
      mark.setAttribute('class', 'run');
      svg.append(mark);
    }
    const where = stretches.map(([a, b]) => `${clock(a * 15)} to ${b === 95 ? '24:00' : clock((b + 1) * 15)}`);
    lines.push(`${DAYS[(d + 1) % 7]} ${date}: ${where.length ? `open ${where.join(', ')}` : 'closed'}; ${runs[d].length} run${runs[d].length === 1 ? '' : 's'}`
      + (runs[d].length ? `, first ${clock(runs[d][0])}, last ${clock(runs[d][runs[d].length - 1])}` : ''));
  });
  for (let h = 0; h <= 24; h += 3) {
    const label = document.createElementNS(svgNS, 'text');
    label.setAttribute('x', 34);
    label.setAttribute('y', 24 + h * 20 + 4);
    label.setAttribute('class', 'hour');
    label.textContent = `${String(h).padStart(2, '0')}:00`;
    svg.append(label);
  }
  const text = `The week of ${dates[0]} in ${zoneName}, in quarters of an hour (runs marked). ${lines.join('. ')}.`
    + (changes.length ? ` Changes of the clock: ${changes.join('; ')}.` : '');
  desc.textContent = text;
  holder.append(svg);
  $('week-caption').textContent = text;
}

function renderExports() {
  const s = state.schedule;
  for (const format of ['cron', 'systemd', 'rrule']) {
    const pane = $(`export-${format}`);
    const pre = pane.querySelector('pre');
    const exact = pane.querySelector('.exact');
    if (!s) {
      pre.textContent = '';
      exact.textContent = '';
      continue;
    }
    const exported = s.export(format, state.from);
    pre.textContent = exported.rules.join('\n');
    exact.className = `exact ${exported.exact ? 'yes' : 'no'}`;
    exact.textContent = (exported.exact ? 'Exact: the same runs.' : 'Not exact.')
      + (exported.utc ? ' Written in UTC.' : '') + (exported.note ? ` ${exported.note}` : '');
  }
}

function writeEditor(s) {
  $('interval').value = s.interval;
  $('start-day').value = s.startDay;
  $('end-day').value = s.endDay;
  $('start-time').value = clock(s.startMinute);
  $('end-time').value = clock(s.endMinute);
  $('end-midnight').checked = s.endMinute === 1440;
  const kind = s.zone !== null ? 'named' : s.gmtMinutes !== null ? 'gmt' : 'local';
  document.querySelector(`input[name="zone-kind"][value="${kind}"]`).checked = true;
  $('gmt').value = s.gmtMinutes ?? 0;
  $('zone').value = s.zone ?? '';
}

function saveState() {
  const params = new URLSearchParams();
  params.set('s', $('text').value);
  params.set('count', String(state.count));
  if ($('from').dataset.chosen === '1') params.set('from', state.from.toISOString());
  if (state.view !== 'schedule') params.set('view', state.view);
  history.replaceState(null, '', `${location.pathname}?${params}`);
}

function update() {
  const text = $('text').value;
  let error = null;
  try {
    state.schedule = Schedule.parse(text);
  } catch (e) {
    if (!(e instanceof ScheduleError)) throw e;
    state.schedule = null;
    error = e;
  }
  setStatus(state.schedule, error, text);
  if (state.schedule) writeEditor(state.schedule);
  renderRuns();
  renderWeek();
  renderExports();
  saveState();
}

function localInputValue(date) {
  const shifted = new Date(date.getTime() - date.getTimezoneOffset() * 60000);
  return shifted.toISOString().slice(0, 16);
}

function readFrom() {
  const value = $('from').value;
  const parsed = value ? new Date(value) : new Date();
  state.from = Number.isNaN(parsed.getTime()) ? new Date() : parsed;
}

async function main() {
  await init();
  await preloadZones(['tzdata.zi', viewerZone]);
  const list = $('zone-names');
  for (const name of zoneNames()) {
    const option = document.createElement('option');
    option.value = name;
    list.append(option);
  }
  for (const id of ['start-day', 'end-day']) {
    DAYS.forEach((day, i) => $(id).append(new Option(day, String(i + 1))));
  }
  const params = new URLSearchParams(location.search);
  if (params.has('s')) $('text').value = params.get('s');
  state.count = Math.min(500, Math.max(1, Number(params.get('count')) || 10));
  $('count').value = state.count;
  const from = params.get('from') ? new Date(params.get('from')) : null;
  state.from = from && !Number.isNaN(from.getTime()) ? from : new Date();
  if (from) $('from').dataset.chosen = '1';
  $('from').value = localInputValue(state.from);
  state.view = params.get('view') === 'viewer' ? 'viewer' : 'schedule';
  document.querySelector(`input[name="view"][value="${state.view}"]`).checked = true;

  $('text').addEventListener('input', update);
  for (const button of document.querySelectorAll('button.example')) {
    button.addEventListener('click', () => { $('text').value = button.textContent; update(); });
  }
  $('count').addEventListener('input', () => {
    const n = Number($('count').value);
    if (Number.isInteger(n) && n >= 1 && n <= 500) { state.count = n; renderRuns(); saveState(); }
  });
  $('from').addEventListener('change', () => { $('from').dataset.chosen = '1'; readFrom(); update(); });
  $('now').addEventListener('click', () => {
    delete $('from').dataset.chosen;
    state.from = new Date();
    $('from').value = localInputValue(state.from);
    update();
  });
  for (const radio of document.querySelectorAll('input[name="view"]')) {
    radio.addEventListener('change', () => { state.view = radio.value; renderWeek(); saveState(); });
  }
  $('zone').addEventListener('change', () => preloadZones([$('zone').value]));
  $('editor').addEventListener('submit', async (event) => {
    event.preventDefault();
    const kind = document.querySelector('input[name="zone-kind"]:checked')?.value ?? 'local';
    const minutes = (value) => { const [h, m] = value.split(':').map(Number); return h * 60 + m; };
    if (kind === 'named') await preloadZones([$('zone').value]);
    try {
      const s = Schedule.from({
        interval: Number($('interval').value), startDay: Number($('start-day').value),
        endDay: Number($('end-day').value), startMinute: minutes($('start-time').value),
        endMinute: $('end-midnight').checked ? 1440 : minutes($('end-time').value),
        gmtMinutes: kind === 'gmt' ? Number($('gmt').value) : null,
        zone: kind === 'named' ? $('zone').value : null,
      });
      $('editor-status').textContent = '';
      $('text').value = s.text;
      update();
    } catch (e) {
      if (!(e instanceof ScheduleError) && !(e instanceof TypeError)) throw e;
      $('editor-status').textContent = `Not a schedule: ${e.message}`;
    }
  });
  $('import').addEventListener('submit', (event) => {
    event.preventDefault();
    const rules = $('import-rules').value.split('\n').map((r) => r.trim()).filter((r) => r !== '');
    const result = $('import-result');
    result.replaceChildren();
    try {
      const imported = importRules(rules, $('import-format').value, { from: state.from });
      const p = document.createElement('p');
      p.append('Imported: ');
      const code = document.createElement('code');
      code.className = 'imported';
      code.textContent = imported.schedule.text;
      p.append(code, imported.exact ? ' (exact)' : ` (not exact: ${imported.note})`);
      const use = document.createElement('button');
      use.type = 'button';
      use.textContent = 'Use this schedule';
      use.addEventListener('click', () => { $('text').value = imported.schedule.text; update(); $('text').focus(); });
      result.append(p, use);
    } catch (e) {
      if (!(e instanceof ScheduleError)) throw e;
      const p = document.createElement('p');
      p.className = 'refused';
      p.textContent = `Not imported (${e.check}, rule ${(e.rule ?? 0) + 1}): ${e.message}`;
      result.append(p);
    }
  });
  update();
  document.body.dataset.ready = '1';
}

main().catch((error) => {
  $('status').textContent = `The page could not start: ${error.message}`;
  throw error;
});
