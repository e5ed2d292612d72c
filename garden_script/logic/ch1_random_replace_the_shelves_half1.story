function RunScript()
	WalkToPoint("reza", {x = "5600", y = "5850", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	PlayAnimation("reza", {animation = "UL_look", loop = "-1", skin = "apron", dir = "1", name = "reza"})
	WalkToPoint("reza", {x = "4950", y = "6050", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	ShowText("reza", {text = "AiTalk_ch1_random_replace_the_shelves_half_talk_1", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
