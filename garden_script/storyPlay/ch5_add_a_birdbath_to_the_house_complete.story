function RunScript()
	SetBirdToPoint("reza", {x = "6300", y = "2340", skin = "apron", animation = "", delay = "0"})
	SetBirdToPoint("george", {x = "6435", y = "2317.5", skin = "", animation = "", delay = "0"})
	MoveCameraToPoint("reza", {x = "6366", y = "2238", time = "1.5", canvScale = "0.6", delay = "1.5"})
	PlayAnimation("reza", {animation = "UR_carry", loop = "-1", skin = "default", dir = "1", name = "reza"})
	ExcuteRepair("reza", {questId = "ch5_add_a_birdbath_to_the_house", state = "complete", auto = "true"})
	StartDrama("reza", {id = "ch5_add_a_birdbath_to_the_house"})
	AddLastAction()
end
