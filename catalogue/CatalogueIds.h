/* Ids of the schedule-text catalogue. Plain macros so that a resource compiler can read them. */
#ifndef SCHEDCONV_CATALOGUE_IDS_H
#define SCHEDCONV_CATALOGUE_IDS_H

#define IDS_FREQ_MINUTES 100
#define IDS_FREQ_HOURS 101
#define IDS_FREQ_HOURS_MINUTES 102
#define IDS_FREQ_HOURS_MINUTES_IN 103
/* The name of week day d (1 = Sunday .. 7 = Saturday) has the id IDS_DAY_BASE + d. */
#define IDS_DAY_BASE 109
#define IDS_DAY_SUN 110
#define IDS_DAY_MON 111
#define IDS_DAY_TUE 112
#define IDS_DAY_WED 113
#define IDS_DAY_THU 114
#define IDS_DAY_FRI 115
#define IDS_DAY_SAT 116
#define IDS_ALL_WEEK 117
#define IDS_DAY_RANGE 118
#define IDS_DAY_LIST 119
#define IDS_ALL_DAY 120
#define IDS_TIME_RANGE 121
#define IDS_TIME_RANGE_IN 122
#define IDS_SINGLE_DAY_IN 123
#define IDS_GMT_OFFSET 124
#define IDS_GMT_OFFSET_IN 125
#define IDS_GMT 126
#define IDS_INVALID_SCHEDULE 127
#define IDS_MINUS 128
#define IDS_PLUS 129
#define IDS_FIELD_SEPARATOR 130
#define IDS_FIELD_DELIMITER 131

#endif /* SCHEDCONV_CATALOGUE_IDS_H */
