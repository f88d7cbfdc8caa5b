"""Schedules shared by threads: every thread sees the runs, texts and rules one thread sees
alone, while the library works on batches with the interpreter's lock released."""
import itertools
import threading
from datetime import timedelta

from conftest import utc
from schedconv import Schedule, ScheduleError, import_rules

TEXTS = [
    "Every 7 minute(s), Mon - Fri, all day, GMT+05:45",
    "Every 30 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin",
    "Every 1:30 hour(s), Sat - Sun, 22:00 - 06:00, America/New_York",
    "Every 10 minute(s), all week, 01:00 - 03:00, Australia/Lord_Howe",
    "Every 1 minute(s), all week, all day",
]
START = utc(2027, 3, 20)


def work(schedules):
    answer = []
    for s in schedules:
        answer.append(list(itertools.islice(s.after(START), 3000)))
        answer.append(list(itertools.islice(s.before(START), 500)))
        answer.append(s.export("rrule", START))
        answer.append(Schedule(s.text) == s)
        exported = s.export("cron", START)
        for attempt in (lambda: import_rules(exported.rules, "cron", utc=exported.utc),
                        lambda: Schedule(s.text + ", more")):
            try:
                answer.append(attempt())
            except ScheduleError as error:
                answer.append((error.check, error.offset, error.length, error.message))
        answer.append(list(s.between(START, START + timedelta(days=3))))
    return answer


def test_threads_share_schedules():
    schedules = [Schedule(text) for text in TEXTS]
    alone = work(schedules)
    results = {}
    barrier = threading.Barrier(8)

    def run(index):
        barrier.wait()
        order = schedules[index % len(schedules):] + schedules[:index % len(schedules)]
        answer = work(order)
        shift = (index % len(schedules)) * (len(alone) // len(schedules))
        results[index] = answer[-shift:] + answer[:-shift] if shift else answer

    threads = [threading.Thread(target=run, args=(i,)) for i in range(8)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert len(results) == 8
    for answer in results.values():
        assert answer == alone
