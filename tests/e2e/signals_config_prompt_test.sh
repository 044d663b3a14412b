# Signals in the middle of a configuration editor's prompt, with an unsaved change
# made before it: the configuration file is not written.
. "$(dirname "$0")/signals_lib.sh"
e2e_begin signals_config_prompt

in_topic_prompt() {
    e2e_keys c
    e2e_wait_for_text "[R]eturn without Saving"
    e2e_keys m
    e2e_wait_for_text "Maximum time in seconds"
    e2e_text 600
    e2e_keys Enter
    e2e_wait_for_text "[M]aximum Time Limit: 600 seconds."
    e2e_keys t
    e2e_wait_for_text "Topic Sentence:"
    e2e_text "Half a sen"
    e2e_wait_for_text "Topic Sentence: Half a sen"
}
signals_at in_topic_prompt
