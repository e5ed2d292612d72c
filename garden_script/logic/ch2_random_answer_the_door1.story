function RunScript()
	WalkToPoint("reza", {x = "4300", y = "3900", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	PlayAnimation("reza", {animation = "DL_look", loop = "-1", skin = "apron", dir = "-1", name = "reza"})
	WalkToPoint("reza", {x = "3600", y = "4050", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	ShowText("reza", {text = "AiTalk_ch2_random_answer_the_door_talk_1", delay = "2.5"})
	AddLastAction()
end
