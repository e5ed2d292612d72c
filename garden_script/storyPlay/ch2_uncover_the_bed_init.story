function RunScript()
	ExcuteRepair("reza", {questId = "ch2_uncover_the_bed", state = "init", auto = "true"})
	MoveCameraToPoint("reza", {x = "4750", y = "2480", time = "1", canvScale = "0.75", delay = "1"})
	WalkToPoint("reza", {x = "4650", y = "2560", speed = "110", straight = "0", animation = "", skin = "", delay = "0"})
	PlayAnimation("reza", {animation = "UR_look", loop = "-1", skin = "apron", dir = "1", name = "reza"})
	StartDrama("reza", {id = "ch2_uncover_the_bed_init"})
	AddLastAction()
end
